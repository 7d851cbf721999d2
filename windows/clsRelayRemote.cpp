/*
 * Builds the relay remote tab of the relay controller window and turns its button clicks into
 * device commands. The constructor lays out a grid of buttons: one row for each of the eight
 * relays, then an all-relays row and an A/B relay row, with each button bound to a handler by its
 * index. Each handler returns early while the window is busy. Otherwise it builds a command word
 * and sends it through Send. Only when the send succeeds does it update the window's LED shapes
 * and, for the A/B relay, the window's mABRelayState, which the all-relays write reads back.
 */
#include "windows/clsRelayRemote.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "button/Quorvel.h"
#include "codes/QUELBModel.h"
#include "link/MessageBox.h"
#include "windows/Shape.h"
#include "windows/frmQUELB.h"
#include "windows/modRemoteCommand.h"

namespace tavo {

clsRelayRemote::clsRelayRemote(frmQUELB& window, QWidget* picRemote) : QObject(&window), window_(window) {
    // One row per relay with its on and off buttons, then all relays and the A/B relay.
    auto* grid = new QGridLayout(picRemote);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(RemoteCaption("ON", picRemote), 0, 1);
    grid->addWidget(RemoteCaption("OFF", picRemote), 0, 2);
    // Row 0 holds the ON/OFF captions, so relay i sits on row i + 1; for example, i = 0 gives row
    // 1 and "Relay #1".
    for (std::size_t i = 0; i < 8; ++i) {
        const auto index = static_cast<std::int16_t>(i);
        const int row = index + 1;
        const QString relay = QString("Relay #%1").arg(row);
        grid->addWidget(RemoteCaption(relay, picRemote), row, 0);
        btnRemoteOn[i] = RemoteButton(picRemote, relay + " On");
        btnRemoteOff[i] = RemoteButton(picRemote, relay + " Off");
        grid->addWidget(btnRemoteOn[i], row, 1, Qt::AlignCenter);
        grid->addWidget(btnRemoteOff[i], row, 2, Qt::AlignCenter);
        // The index is captured by value, so each button's lambda keeps its own relay number.
        connect(btnRemoteOn[i], &Quorvel::Click, this, [this, index] { btnRemoteOn_Click(index); });
        connect(btnRemoteOff[i], &Quorvel::Click, this, [this, index] { btnRemoteOff_Click(index); });
    }
    grid->addWidget(RemoteCaption("All Relays", picRemote), 9, 0);
    grid->addWidget(RemoteCaption("A/B Relay", picRemote), 10, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto index = static_cast<std::int16_t>(i);
        // Index 0 is the On button in grid column 1, and index 1 is the Off button in column 2.
        const char* command = index == 0 ? " On" : " Off";
        btnRemoteAll[i] = RemoteButton(picRemote, QString("All Relays") + command);
        btnRemoteAB[i] = RemoteButton(picRemote, QString("A/B Relay") + command);
        grid->addWidget(btnRemoteAll[i], 9, index + 1, Qt::AlignCenter);
        grid->addWidget(btnRemoteAB[i], 10, index + 1, Qt::AlignCenter);
        connect(btnRemoteAll[i], &Quorvel::Click, this, [this, index] { btnRemoteAll_Click(index); });
        connect(btnRemoteAB[i], &Quorvel::Click, this, [this, index] { btnRemoteAB_Click(index); });
    }
}

bool clsRelayRemote::Send(const std::string& word, const std::string& description) {
    // Returns false on any failed send, but the error box is shown only while the window has not
    // been closed.
    if (SendRemoteCommand(window_, word, description)) return true;
    if (!window_.Closed())
        ShowMessage("Device Error", "Error sending command!  Please try again.", MsgIcon::Critical,
                    MsgButtons::Ok);
    return false;
}

void clsRelayRemote::btnRemoteOn_Click(std::int16_t index) { SwitchRelay(index, true); }

void clsRelayRemote::btnRemoteOff_Click(std::int16_t index) { SwitchRelay(index, false); }

void clsRelayRemote::SwitchRelay(std::int16_t index, bool on) {
    // Indexes outside 0 to 7 are ignored, which keeps the shift and the LED lookup within the
    // eight relays.
    if (window_.Busy() || index < 0 || index > 7) return;
    // For example, index 2 gives mask 4 (bit 2) and the description "Relay #3 (ON)".
    const unsigned mask = 1u << index;
    const std::string description = "Relay #" + std::to_string(index + 1) + (on ? " (ON)" : " (OFF)");
    if (Send(on ? RelaysOnWord(mask) : RelaysOffWord(mask), description))
        window_.shpRelayLED[static_cast<std::size_t>(index)]->SetFillColor(on ? kLedGreen : kLedGrey);
}

void clsRelayRemote::btnRemoteAll_Click(std::int16_t index) {
    if (window_.Busy()) return;
    // Register 04 is written whole, so the A/B relay keeps its last known state.
    const bool on = index == 0;
    // For example, Off while mABRelayState is 1 sends kABRelayBit alone, and On while it is 0
    // sends kAllRelaysMask alone.
    const unsigned states = (window_.mABRelayState == 1 ? kABRelayBit : 0u) | (on ? kAllRelaysMask : 0u);
    // After a successful send only the eight relay LEDs change; the A/B LED keeps its colour.
    if (Send(RelayStatesWord(states), std::string("All Relays (") + (on ? "ON" : "OFF") + ")"))
        SetRelayLeds(on);
}

void clsRelayRemote::btnRemoteAB_Click(std::int16_t index) {
    if (window_.Busy()) return;
    const bool on = index == 0;
    // On a failed send neither the A/B LED nor mABRelayState changes.
    if (!Send(on ? RelaysOnWord(kABRelayBit) : RelaysOffWord(kABRelayBit),
              std::string("B Bus (") + (on ? "ON" : "OFF") + ")"))
        return;
    window_.shpRelayABLED->SetFillColor(on ? kLedGreen : kLedGrey);
    // This stored state is read by the all-relays handler when it writes the whole register.
    window_.mABRelayState = on ? 1 : 0;
}

void clsRelayRemote::SetRelayLeds(bool on) {
    for (Shape* led : window_.shpRelayLED) led->SetFillColor(on ? kLedGreen : kLedGrey);
}

}  // namespace tavo
