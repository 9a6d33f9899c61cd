#pragma once
// The open-file and save-file dialogs. Both are modal; tests can install a
// script that answers at once instead of blocking.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace ui {

// The name, as the files layer takes it, of a file that a file dialog gives
// as text. Where names are bytes, the dialog lists a name that is no text in
// the system's encoding with replacement marks, and that text names no file:
// the one entry of its folder that shows as that text is the file chosen.
// The folders of the name are found the same way, so a file inside such a
// folder (also a new one, for Save as) is named by the folder's bytes. Any
// other text (also one that two entries show as) is taken as it is.
std::string ChosenFileName(const QString& path);

// The answer a scripted dialog gives: true with fileName set when confirmed.
using DialogScript = std::function<bool(QString& fileName)>;

// The open-file dialog: "*.ani" files unless Filter says otherwise; a typed
// name of a missing file is returned as it is (the reader reports it).
class TOpenDialog {
public:
    QString Filter = QStringLiteral("*.ani (*.ani)");
    int FilterIndex = 1;
    QString FileName;

    // Shows the dialog; true when the user confirmed a name (in FileName).
    bool Execute(QWidget* parent);

    static DialogScript& TestScript();
};

// The save-file dialog: "*.ani" files unless Filter says otherwise; a name
// without an extension gets the ending of the filter chosen (FilterIndex on
// return), or DefaultExt for a filter of no one ending; confirmation before
// replacing an existing file and, with CreatePrompt, before creating a new
// one; declining either returns to the dialog.
class TSaveDialog {
public:
    QString Filter = QStringLiteral("*.ani (*.ani)");
    int FilterIndex = 1;
    QString DefaultExt = QStringLiteral("ani");
    QString FileName;
    // Whether a new file is confirmed too: the property file's dialog asks
    // it, the report's and the picture's ask only before replacing a file.
    bool CreatePrompt = false;
    // Whether a chosen file exists, for the question that follows the choice;
    // QFileInfo::exists when unset.
    std::function<bool(const QString&)> FileExists;
    // Why a chosen name (as the files layer takes it, and as shown) is not to
    // be written, or empty: told in a message before any question, and the
    // dialog ends unconfirmed.
    std::function<QString(const std::string& fileName, const QString& shown)> Refuse;

    bool Execute(QWidget* parent);
    // Execute on a name as the files layer takes it, offered as its text.
    // Confirmed as offered it is that same file (also one whose name is no
    // text in the system's encoding: its text would name another); another
    // choice is named by ChosenFileName.
    bool Execute(QWidget* parent, std::string& fileName);

    static DialogScript& TestScript();

    // The confirmation texts, for the name about to be used.
    static QString OverwriteQuestion(const QString& fileName);
    static QString CreateQuestion(const QString& fileName);

private:
    // The files layer's name of a chosen text; ChosenFileName when unset.
    std::function<std::string(const QString&)> nativeName_;
};

// Why a report or the plot (what: "отчет", "график") is not written over the
// open property file.
QString OpenPropertyFileMessage(const QString& fileName, const QString& what);

// The one ending of a dialog filter ("SVG (*.svg)" gives "svg"); empty for
// a filter of several patterns or none.
QString FilterEnding(const QString& filter);

}  // namespace ui
