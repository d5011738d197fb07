#include "shell/downloads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "core/move_file.h"

namespace velto::shell {
namespace {

// The dialog already confirmed replacing an existing file; it is replaced only
// once the download's bytes are whole beside it.
bool move_file(const QString& from, const QString& to) {
  return move_file_over(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString()).ok();
}

void ask_where_to_save(const QString& staged, const QString& suggested_name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  auto* dialog =
      new QFileDialog(QApplication::activeWindow(), QStringLiteral("Save File"), QDir(folder).filePath(suggested_name));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, staged](int outcome) {
    const QStringList chosen = outcome == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    if (chosen.isEmpty() || !move_file(staged, chosen.first())) QFile::remove(staged);
    QDir().rmdir(QFileInfo(staged).absolutePath());
  });
  dialog->open();
}

}  // namespace

void save_downloads_where_the_user_chooses(QWebEngineProfile& profile, const QString& staging_folder) {
  // The decision must be taken inside this handler, and a modal dialog here
  // would stall the web engine's own tasks; so the file is accepted into a
  // private staging folder and the question comes once it is complete.
  QObject::connect(
      &profile, &QWebEngineProfile::downloadRequested, &profile, [staging_folder](QWebEngineDownloadRequest* download) {
        const QString folder = QDir(staging_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!QDir().mkpath(folder)) {
          download->cancel();
          return;
        }
        const QString name = download->suggestedFileName();
        download->setDownloadDirectory(folder);
        download->setDownloadFileName(name);
        QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download, [download, folder, name] {
          if (!download->isFinished()) return;
          const QString staged = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
          if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
            ask_where_to_save(staged, name);
          } else {
            QFile::remove(staged);
            QDir().rmdir(folder);
          }
        });
        download->accept();
      });
}

}  // namespace velto::shell
