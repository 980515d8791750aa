/*
 * A dialog that edits a folder path, and the hook through which the JV-Link code asks for it. The
 * hook takes the folder by reference and changes it only when the dialog is accepted. A file-level
 * flag makes it accept the current folder without showing anything, and a process without a
 * QApplication gets false.
 */
#include "gui/jvlink_settings_dialog.h"

#include "jvdata/jvlink_file.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {

namespace {
// Set by setJvLinkSettingsAutoAccept. The hook reads it on every call, so it can be changed after
// the hook is installed.
bool AutoAccept = false;
}

JvLinkSettingsDialog::JvLinkSettingsDialog(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("JVLinkSettings"));
    setWindowTitle(QString::fromUtf8("JV-Link 設定"));

    auto* label = new QLabel(QString::fromUtf8("JV-Data のフォルダ"), this);
    // The edit shows native separators. folder() turns them back.
    folderEdit_ = new QLineEdit(QDir::toNativeSeparators(folder), this);
    folderEdit_->setObjectName(QStringLiteral("FolderEdit"));
    folderEdit_->setMinimumWidth(360);
    auto* browseButton = new QPushButton(QString::fromUtf8("参照..."), this);
    browseButton->setObjectName(QStringLiteral("BrowseButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* row = new QHBoxLayout;
    row->addWidget(folderEdit_);
    row->addWidget(browseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);

    connect(browseButton, &QPushButton::clicked, this, &JvLinkSettingsDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The result is trimmed and uses '/': " C:\data " on Windows reads as "C:/data".
QString JvLinkSettingsDialog::folder() const { return QDir::fromNativeSeparators(folderEdit_->text().trimmed()); }

void JvLinkSettingsDialog::browse() {
    // The picker starts at the folder currently typed. A cancelled picker returns an empty string
    // and leaves the edit as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), folder());
    if (!chosen.isEmpty()) folderEdit_->setText(QDir::toNativeSeparators(chosen));
}

void installJvLinkSettingsDialog() {
    jv::setJvLinkSettingsHook([](QString& folder) {
        if (AutoAccept) return true;
        // Widgets need a QApplication. With only a QCoreApplication the hook reports false and the
        // folder stays unchanged.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        JvLinkSettingsDialog dialog(folder, QApplication::activeWindow());
        // A cancelled dialog still returns true, with the folder unchanged.
        if (dialog.exec() == QDialog::Accepted) folder = dialog.folder();
        return true;
    });
}

void setJvLinkSettingsAutoAccept(bool on) { AutoAccept = on; }

}  // namespace rw::gui
