#pragma once
// The window's small dialogs of labelled fields ("Источник данных",
// "Реквизиты отчета"): a form over the buttons "ОК" and "Отмена".

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "bridge/QtText.h"

namespace ui {

class FormDialog {
public:
    FormDialog(QWidget* parent, const QString& objectName, const QString& title) : dialog_(parent) {
        dialog_.setObjectName(objectName);
        dialog_.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dialog_);
        form_ = new QFormLayout;
        layout->addLayout(form_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog_);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog_, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog_, &QDialog::reject);
    }

    QDialog& Dialog() { return dialog_; }
    QFormLayout& Form() { return *form_; }

    // A one-line field with its text and a hint of what goes in.
    QLineEdit* Line(const char* name, const QString& label, const std::u16string& text, const QString& hint) {
        auto* edit = new QLineEdit(ToQString(text), &dialog_);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        edit->setMinimumWidth(320);
        form_->addRow(label, edit);
        return edit;
    }

    // Shows the dialog; true when it was answered with "ОК".
    bool Run() { return dialog_.exec() == QDialog::Accepted; }

private:
    QDialog dialog_;
    QFormLayout* form_;
};

}  // namespace ui
