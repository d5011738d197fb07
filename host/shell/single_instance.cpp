/*
 * Implements both ends of the handover between two launches over a local socket. The later process
 * connects by the shared name, writes one newline-terminated message and waits for a short reply.
 * The server collects bytes per connection until the newline, replies, and passes the parsed
 * request to its launch handler.
 */
#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace velto::shell {
namespace {

constexpr int kConnectTimeoutMs = 1000;
// Applies separately to writing and to the reply, so with the connect timeout a handover can block
// for up to 1 + 5 + 5 = 11 seconds.
constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

QString single_instance_name(const std::filesystem::path& app_data_dir) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(app_data_dir.string()), QCryptographicHash::Sha256);
  // Sixteen of the digest's 64 hex digits keep the name at 33 characters however long the folder
  // path is; local socket paths have a tight length limit.
  return QStringLiteral("dev.velto.editor-") + QString::fromLatin1(digest.toHex().left(16));
}

bool hand_over_to_running_editor(const QString& name, const LaunchRequest& request) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(QByteArray::fromStdString(handoff_message(request)));
  if (!socket.waitForBytesWritten(kAnswerTimeoutMs)) return false;
  // The editor answers once it has the request; a missing answer still means
  // an editor is there and has the bytes.
  socket.waitForReadyRead(kAnswerTimeoutMs);
  socket.disconnectFromServer();
  return true;
}

SingleInstanceServer::SingleInstanceServer(QString name, LaunchHandler on_launch, QObject* parent)
    : QObject(parent), name_(std::move(name)), on_launch_(std::move(on_launch)), server_(new QLocalServer(this)) {
  // Takes effect only if set before listen().
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstanceServer::accept_connection);
}

QString SingleInstanceServer::listen() {
  // An empty string means success here, for the first attempt and the retry alike.
  if (server_->listen(name_)) return {};
  if (server_->serverError() == QAbstractSocket::AddressInUseError) {
    // A socket file left by an editor that did not exit cleanly.
    QLocalServer::removeServer(name_);
    if (server_->listen(name_)) return {};
  }
  return server_->errorString();
}

void SingleInstanceServer::accept_connection() {
  // One newConnection signal may stand for several waiting clients, so the queue is drained until
  // it returns null.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Each connection has its own buffer, which lives as long as the handler that captures it and
    // keeps partial data between reads.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      if (static_cast<std::size_t>(buffer->size()) > kMaxHandoffBytes) {
        socket->abort();
        return;
      }
      const qsizetype end = buffer->indexOf('\n');
      // A message can arrive in pieces; without a newline yet, wait for the next readyRead.
      if (end < 0) return;
      auto request = parse_handoff_message(buffer->left(end).toStdString());
      // The reply goes out before the request is acted on, so the launching process does not wait
      // for the handler's work.
      socket->write("ok\n");
      socket->flush();
      socket->disconnectFromServer();
      if (request) on_launch_(request.value());
    });
  }
}

}  // namespace velto::shell
