/*
 * Builds a QMessageBox from a MessageRequest and opens it without blocking. It maps between the
 * request's button bits and Qt's standard buttons through one table, which is used both to add
 * buttons and to translate the clicked button back. The box deletes itself once closed, and its
 * finished signal hands the translated answer to the caller's callback.
 */
#include "runtime/ui-qt/message_box_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

namespace zev {
namespace {

// The bits are checked in this order both when buttons are added and when the clicked button is
// matched.
constexpr std::array<std::pair<unsigned, QMessageBox::StandardButton>, 8> kButtons = {{
    {kButtonOk, QMessageBox::Ok},
    {kButtonYes, QMessageBox::Yes},
    {kButtonNo, QMessageBox::No},
    {kButtonAbort, QMessageBox::Abort},
    {kButtonRetry, QMessageBox::Retry},
    {kButtonIgnore, QMessageBox::Ignore},
    {kButtonCancel, QMessageBox::Cancel},
    {kButtonHelp, QMessageBox::Help},
}};

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Closed without a button (Escape with no cancelling button): the request's default.
unsigned answerOf(const QMessageBox& box, const MessageRequest& request) {
    // When the box closes without a button, clickedButton is null and no table entry matches.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto& [bit, standard] : kButtons) {
        if (standard == pressed) {
            return bit;
        }
    }
    return request.defaultButton;
}

}  // namespace

QMessageBox* openMessageBox(const MessageRequest& request, QWidget* parent,
                            std::function<void(unsigned button)> answer) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(request.title));
    box->setText(QString::fromStdString(request.text));
    box->setIcon(iconOf(request.icon));
    // A request without any button bits shows a lone OK button.
    const unsigned buttons = request.buttons != 0 ? request.buttons : kButtonOk;
    for (const auto& [bit, standard] : kButtons) {
        if ((buttons & bit) != 0) {
            // Each caption comes from buttonCaption, replacing Qt's own text for that standard
            // button.
            box->addButton(standard)->setText(QString::fromLatin1(buttonCaption(bit)));
            // A default bit that is not among the buttons sets no default button, yet it is still
            // the answer when no button is pressed.
            if (bit == request.defaultButton) {
                box->setDefaultButton(standard);
            }
        }
    }
    // The request is copied into the lambda, so the answer does not depend on the caller's request
    // outliving the box.
    QObject::connect(box, &QMessageBox::finished, box, [box, request, answer = std::move(answer)] {
        answer(answerOf(*box, request));
    });
    box->open();
    return box;
}

}  // namespace zev
