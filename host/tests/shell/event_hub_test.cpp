/*
 * Checks how an event hub hands emitted events to a delivery callback on the GUI thread. The
 * fixture's callback appends each delivery to a shared vector, which the tests then inspect. Emits
 * made on the GUI thread arrive at once, while those from a worker wait until the test runs the
 * event loop.
 */
#include "shell/event_hub.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>
#include <vector>

namespace velto::shell {
namespace {

struct Delivered {
  std::string target;
  QString event;
  QString payload;
  // Worked out inside the callback, so it tells which thread ran the delivery, not which one
  // emitted.
  bool on_gui_thread;
};

class EventHubTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "velto_shell_tests";
    static char* argv[] = {name, nullptr};
    // Posted events need an application object. QCoreApplication keeps references to argc and
    // argv, hence the statics above.
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }

  EventHub hub{&gui_, [this](const std::string& target, const QString& event, const QString& payload) {
                 delivered_.push_back({target, event, payload, QThread::currentThread() == gui_.thread()});
               }};
  QObject gui_;
  std::vector<Delivered> delivered_;
};

TEST_F(EventHubTest, DeliversAtOnceOnTheGuiThread) {
  hub.emitter()(kMainWindow, "velto:preview-state", nlohmann::json{{"state", "playing"}});
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(delivered_[0].target, "main");
  EXPECT_EQ(delivered_[0].event, "velto:preview-state");
  EXPECT_EQ(delivered_[0].payload, R"({"state":"playing"})");
  EXPECT_TRUE(delivered_[0].on_gui_thread);
}

TEST_F(EventHubTest, PostsEventsFromOtherThreadsToTheGuiThreadInOrder) {
  const EventEmitter emit = hub.emitter();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) emit(kAllWindows, "velto:mcp-project-changed", nlohmann::json{{"n", i}});
  });
  worker.join();
  EXPECT_TRUE(delivered_.empty());  // nothing runs on the worker itself
  // Runs the queued deliveries on this thread; without it the vector would stay empty.
  QCoreApplication::processEvents();
  ASSERT_EQ(delivered_.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(delivered_[i].target, "");
    EXPECT_EQ(delivered_[i].payload, QStringLiteral("{\"n\":%1}").arg(i));
    EXPECT_TRUE(delivered_[i].on_gui_thread);
  }
}

TEST_F(EventHubTest, DropsEventsAfterCloseEvenIfAlreadyPosted) {
  const EventEmitter emit = hub.emitter();
  std::thread before_close([&] { emit(kAllWindows, "velto:preview-reload", nullptr); });
  // Joining first guarantees that this event was emitted before close() runs.
  before_close.join();
  hub.close();
  emit(kAllWindows, "velto:preview-reload", nullptr);
  std::thread after_close([&] { emit(kAllWindows, "velto:preview-reload", nullptr); });
  after_close.join();
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered_.empty());
}

TEST_F(EventHubTest, ReplacesInvalidUtf8InPayloads) {
  // The byte 0xff is never valid UTF-8, and a default nlohmann dump() would throw on it. The
  // expected payload holds U+FFFD, bytes EF BF BD, in its place.
  hub.emitter()(kAllWindows, "velto:project-file-opened", nlohmann::json{{"path", std::string("/tmp/\xff.velto")}});
  ASSERT_EQ(delivered_.size(), 1u);
  EXPECT_EQ(delivered_[0].payload, QString::fromUtf8("{\"path\":\"/tmp/\xef\xbf\xbd.velto\"}"));
}

}  // namespace
}  // namespace velto::shell
