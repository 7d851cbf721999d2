/*
 * Holds the helpers shared by the remote tabs. One sends a command word while the window is marked
 * busy. The others create the tab's small captions and named buttons.
 */
#include "windows/modRemoteCommand.h"

#include <QLabel>

#include "button/Quorvel.h"
#include "link/clsComPort.h"
#include "windows/frmDeviceWindow.h"

namespace tavo {

bool SendRemoteCommand(frmDeviceWindow& window, const std::string& word, const std::string& description) {
    if (window.DiagnosticMode())
        window.AddMonitorLine("Sending:\t" + word + clsComPort::CalcCmdChecksum(word) + "\t" + description);
    // The busy flag makes the remote handlers ignore clicks during the send, and it is cleared
    // afterwards whatever the outcome.
    window.SetBusy(true);
    bool ok = true;
    if (!frmDeviceWindow::DemoMode()) {
        clsComPort* port = window.ComPort();
        // A window without a port counts as a failed send.
        ok = port && port->SendCmdString(word, true);
    }
    window.SetBusy(false);
    return ok;
}

QLabel* RemoteCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(7);
    label->setFont(font);
    return label;
}

Quorvel* RemoteButton(QWidget* parent, const QString& name) {
    auto* button = new Quorvel(parent);
    button->InitProperties();
    button->setAccessibleName(name);
    return button;
}

}  // namespace tavo
