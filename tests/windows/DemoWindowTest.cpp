// Both device windows in demo mode: load, first read from the demo reply set,
// the controls it sets, captions and status texts.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <filesystem>
#include <span>

#include "codes/QUELBModel.h"
#include "codes/ZIM8x8Model.h"
#include "link/clsComPort.h"
#include "link/modCommon.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/windows/WindowFixture.h"
#include "windows/clsMatrixRemote.h"

namespace tavo::test {
namespace {

TEST(DemoWindow, RelayControllerShowsTheDemoReplySet) {
    // activate = false leaves Form_Activate to the test, so the window can be checked as it stands
    // after loading and before its first read.
    TestWindow<frmQUELB> demo({.activate = false});
    frmQUELB& w = demo.window;
    EXPECT_EQ(w.windowTitle().toStdString(), "TAVO QUELB Device Configuration (Demo Mode)");
    EXPECT_EQ(w.StatusText(1), "Ready (Demo Mode)");
    EXPECT_FALSE(Find<QCheckBox>(w, "chkMonitorIR")->isEnabled());
    EXPECT_FALSE(Find<QGroupBox>(w, "fraX10Monitor")->isEnabled());
    EXPECT_EQ(Combo(w, "cboIRGroupOn", 9)->count(), 256);
    EXPECT_EQ(Combo(w, "cboX10House", 0)->count(), 16);
    EXPECT_EQ(Combo(w, "cboX10Unit", 0)->count(), 16);
    EXPECT_TRUE(w.Loading());  // the relay window clears it at the end of the first read
    EXPECT_EQ(Combo(w, "cboIRKeyOff", 8)->nextInFocusChain(), Combo(w, "cboIRGroupOn", 9));  // Tab by rows
    EXPECT_EQ(Find<QWidget>(w, "chkEnableIR")->nextInFocusChain(), Combo(w, "cboIRGroupOn", 0));

    w.Form_Activate();
    EXPECT_FALSE(w.Loading());
    EXPECT_TRUE(w.SettingsRead());
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(w.windowTitle().toStdString(), "TAVO QUELB Device Configuration (Demo Mode)");
    // The four check boxes; the device tests show IR control alone giving {1, 0, 0, 0} and X-10
    // control alone {0, 0, 1, 0}, so here both controls are on and both monitor boxes off.
    EXPECT_EQ(CheckValues(w), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(w.mABRelayState, 1);
    // Nine characters: the relay LEDs in order, then the A/B LED; a device that reports A/B and
    // relays 1 and 2 on reads "110000001", so the demo set shows every one on.
    EXPECT_EQ(Drawn(w.shpRelayLED, kDrawnGrey) + Drawn(std::array{w.shpRelayABLED}, kDrawnGrey), "111111111");
    // "900002": group 1, key 3 for "All Relays" on; "9C0014": group 1, key 21 for relay 1 off.
    EXPECT_EQ(Combo(w, "cboIRGroupOn", 0)->currentText(), "1");
    EXPECT_EQ(Combo(w, "cboIRKeyOn", 0)->currentText(), "3");
    EXPECT_EQ(Combo(w, "cboIRKeyOff", 2)->currentText(), "21");
    // The demo read leaves no command waiting to be sent.
    EXPECT_TRUE(w.CmdQueue()->Count() == 0);
    EXPECT_TRUE(demo.boxes.Shown().empty());
}

TEST(DemoWindow, MatrixSwitchShowsTheDemoReplySet) {
    TestWindow<frmZIM8x8> demo({.activate = false});
    frmZIM8x8& w = demo.window;
    // Unlike the relay window, the matrix window has already cleared Loading before Form_Activate
    // runs.
    EXPECT_FALSE(w.Loading());
    EXPECT_EQ(w.windowTitle().toStdString(), "TAVO ZIM-8x8 Device Configuration (Demo Mode)");
    EXPECT_EQ(Combo(w, "cboX10UnitOUT", 7)->nextInFocusChain(), Combo(w, "cboX10HouseIN", 7));
    w.Form_Activate();
    // The demo set routes each output to the input of the same number.
    for (int o = 0; o < 8; ++o) EXPECT_EQ(w.mRouting[static_cast<std::size_t>(o)], o);
    EXPECT_EQ(CheckValues(w), (std::vector<int>{1, 0, 1, 0}));
    // "908001": output 1 group 129 key 2; "988003": input 1 group 129 key 4.
    EXPECT_EQ(Combo(w, "cboIRGroupOUT", 0)->currentText(), "129");
    EXPECT_EQ(Combo(w, "cboIRKeyOUT", 0)->currentText(), "2");
    EXPECT_EQ(Combo(w, "cboIRKeyIN", 0)->currentText(), "4");
    EXPECT_TRUE(w.optShowRouting[0]->isChecked());
    EXPECT_EQ(w.matrixRemote->shpOutputGrp[0]->FillColor(), kLedGreen);  // input 1's routing is shown
    EXPECT_FALSE(w.Modified());
}

// The settings file a demo window writes: its general lines, then every demo
// reply word turned into the write word of its register.
std::string ExpectedSettings(std::vector<std::string> general, std::span<const char* const> demo) {
    // General lines come first, each ended by CR LF as in the file the window writes.
    std::string text;
    for (const auto& line : general) text += line + "\r\n";
    // The first general.size() demo replies are skipped: the general lines stand for them; the
    // count of general lines must match those leading replies.
    for (std::size_t i = general.size(); i < demo.size(); ++i) {
        const std::string word = demo[i];
        // A reply's first byte is a read code; subtracting 0x80 gives the write code, e.g.
        // "900002" gives 0x90 - 0x80 = 0x10 and so "100002".
        text += HexPad(static_cast<std::int16_t>(std::stoi(word.substr(0, 2), nullptr, 16) - 0x80), 2) +
                word.substr(2) + "\r\n";
    }
    return text;
}

TEST(DemoWindow, SettingsFilesOfTheDemoReplySets) {
    {
        TestWindow<frmQUELB> demo;
        frmQUELB& w = demo.window;
        // "All Relays" and relay 1 use distinct codes in the demo set, so no question is asked.
        demo.state.dialogs.answers.push_back(demo.dir.File("quelb.txt"));
        // ASSERT, since the reads below need the file to exist.
        ASSERT_TRUE(w.SaveSettingsFile());
        const std::string text = ReadFile(demo.dir.File("quelb.txt"));
        // The relay controller's settings file starts with two general lines.
        EXPECT_EQ(text, ExpectedSettings({"01000A", "020005"}, kQUELBModel.demoReplies));
        EXPECT_EQ(demo.state.dialogs.kinds, Strings{"save"});
        EXPECT_EQ(demo.state.dialogs.filters, Strings{"Text Files (*.txt) | *.txt"});
        EXPECT_TRUE(demo.boxes.Shown().empty());
        EXPECT_FALSE(w.Modified());
        EXPECT_EQ(w.StatusText(1), "Ready (Demo Mode)");
    }
    {
        TestWindow<frmZIM8x8> demo;
        demo.state.dialogs.answers.push_back(demo.dir.File("zim.txt"));
        ASSERT_TRUE(demo.window.SaveSettingsFile());
        const std::string text = ReadFile(demo.dir.File("zim.txt"));
        // The matrix switch's settings file starts with three general lines.
        EXPECT_EQ(text, ExpectedSettings({"011234", "025678", "0C1010"}, kZIM8x8Model.demoReplies));
        EXPECT_TRUE(demo.boxes.Shown().empty());
    }
}

TEST(DemoWindow, SavingOverAFileAsksAndReplacesItWhole) {
    TestWindow<frmZIM8x8> demo;
    frmZIM8x8& w = demo.window;
    const std::string name = demo.dir.File("old.txt");
    // The old file is far longer than the settings, so a file that was not truncated would show
    // leftover bytes.
    const std::string old(5000, 'x');
    WriteFile(name, old);

    demo.state.dialogs.answers.push_back(name);
    // Refusing the replace question must leave the old file untouched.
    demo.boxes.Answer(MsgResult::No);
    EXPECT_FALSE(w.SaveSettingsFile());
    EXPECT_EQ(Boxes(demo.boxes), Strings{"Replace file? | Replace " + name + "?"});
    EXPECT_EQ(demo.boxes.Shown().at(0).defaultButton, MsgResult::No);
    EXPECT_EQ(ReadFile(name), old);

    demo.state.dialogs.answers.push_back(name);
    demo.boxes.Answer(MsgResult::Yes);
    EXPECT_TRUE(w.SaveSettingsFile());
    // 35 lines, each six hex digits plus CR LF, give 35 * 8 = 280 bytes: the 5000-byte old file
    // was replaced whole, not overwritten in place.
    EXPECT_EQ(ReadFile(name).size(), 35u * 8);

    // Cancelled: nothing asked, nothing written.
    EXPECT_FALSE(w.SaveSettingsFile());
    // The two replace questions from the first two saves; the cancelled save adds none.
    EXPECT_EQ(demo.boxes.Shown().size(), 2u);
}

TEST(DemoWindow, SettingsFileThatCannotBeWrittenIsReportedAndAnEarlierFileStays) {
    TestWindow<frmQUELB> demo;
    const std::string missing = demo.dir.File("no-such-folder/settings.txt");
    demo.state.dialogs.answers.push_back(missing);
    // The folder does not exist, so opening the file fails before anything is written.
    EXPECT_FALSE(demo.window.SaveSettingsFile());
    EXPECT_EQ(Boxes(demo.boxes),
              Strings{"Error Writing Settings | An error occured writing settings to file (" + missing +
                      ")!\r\nError: No such file or directory"});

    const std::string name = demo.dir.File("settings.txt");
    WriteFile(name, "earlier\r\n");
    demo.state.dialogs.answers.push_back(name);
    demo.boxes.Answer(MsgResult::Yes);  // replace it
    std::string status;                 // behind the last box
    demo.boxes.onShow = [&] { status = demo.window.StatusText(1); };
    {
        // Room for the two general lines and part of the IR codes only.
        FileSizeLimit disk(100);
        // The limit lasts only for this scope, so the checks below read the file without it.
        EXPECT_FALSE(demo.window.SaveSettingsFile());
    }
    // Box 0 is the missing-folder error, box 1 the replace question, box 2 this write error.
    EXPECT_EQ(Boxes(demo.boxes).at(2),
              "Error Writing Settings | An error occured writing IR settings to file (" + name +
                  ")!\r\nError: File too large");
    // The earlier content survives a save that failed partway.
    EXPECT_EQ(ReadFile(name), "earlier\r\n");
    // Only the init file and the earlier file remain: the failed save left no partial or scratch
    // file in the folder.
    EXPECT_EQ(demo.dir.Names(), (Strings{"init.txt", "settings.txt"})) << "no partial file left";
    EXPECT_EQ(status, "Saving to file, please wait...");
    // A failed save must still end the busy state and restore the ready status.
    EXPECT_FALSE(demo.window.Busy());
    EXPECT_EQ(demo.window.StatusText(1), "Ready (Demo Mode)");
}

TEST(DemoWindow, ADebugFileThatCannotBeOpenedIsToldAndTheWindowWorksWithoutIt) {
    // load = false lets the test put a folder where the debug file goes before Form_Load tries to
    // open it.
    TestWindow<frmQUELB> demo({.debugFile = true, .load = false});
    std::filesystem::create_directory(demo.dir.File("debug.txt"));  // a folder in its place
    demo.window.Form_Load();
    demo.window.Form_Activate();
    // The failed debug file does not stop the first read.
    EXPECT_TRUE(demo.window.SettingsRead());
    demo.window.Form_Unload();
    // The box is shown once; unloading adds no second report.
    EXPECT_EQ(Boxes(demo.boxes),
              Strings{"File Error | Unable to open the debug file (" + demo.dir.File("debug.txt") +
                      ") for writing!\r\n\r\nIs a directory"});
}

TEST(DemoWindow, TraceAndReportWithoutAPort) {
    // Both the trace and the report file are on, with activation left to the test.
    TestWindow<frmQUELB> demo({.debugFile = true, .cinfoFile = true, .activate = false});
    // A demo window opens no port.
    EXPECT_FALSE(demo.window.ComPort()->IsPortOpen());
    demo.window.Form_Activate();
    demo.window.Form_Unload();
    const std::string trace = demo.Trace();
    // Without a port the trace names COM0.
    EXPECT_NE(trace.find("Device: QUELB on serial port COM0"), std::string::npos);
    EXPECT_NE(trace.find("Com information file: " + demo.dir.File("cinfo.txt")), std::string::npos);
    // No feedback file was configured, so the trace has no line for one.
    EXPECT_EQ(trace.find("Feedback file: "), std::string::npos);
    EXPECT_NE(trace.find("A device was found."), std::string::npos);
    EXPECT_NE(trace.find("Log closed."), std::string::npos);
    // The report holds the demo set, "AE".."B7" included.
    const std::string report = ReadFile(demo.dir.File("cinfo.txt"));
    EXPECT_NE(report.find("8481FF\t(ON)   B RELAY"), std::string::npos);
    EXPECT_NE(report.find("B79D93"), std::string::npos);
    // The trace has no unknown-reply line: the "AE".."B7" replies are accepted and ignored.
    EXPECT_EQ(trace.find("Unknown response"), std::string::npos);
}

TEST(DemoWindow, FileMenuOffersNeitherLoadNorApply) {
    TestWindow<frmQUELB> demo;
    frmQUELB& w = demo.window;
    // Any change of a combo's index marks the window modified, which shows in its caption.
    Combo(w, "cboIRKeyOff", 4)->setCurrentIndex(77);
    EXPECT_EQ(w.windowTitle().toStdString(), "TAVO QUELB Device Configuration (Demo Mode) (modified)");
    w.mnuFile_Click();
    // One character per action in the order given: Load and Apply are off in demo mode; Save As,
    // Select Device and Exit stay on.
    EXPECT_EQ(
        Enabled(w, {"mnuFileLoad", "mnuFileApply", "mnuFileSaveAs", "mnuFileSelectDevice", "mnuFileExit"}),
        "00111");
    // Ctrl+L acts only as the opened menu would.
    Find<QAction>(w, "mnuFileLoad")->setEnabled(true);
    // Even with the action forced on, Load opens no file dialog in demo mode.
    Find<QAction>(w, "mnuFileLoad")->trigger();
    EXPECT_TRUE(demo.state.dialogs.kinds.empty());
    // Closing a modified demo window asks nothing.
    bool cancel = false;
    // cancel stays false: a demo window is closed without asking, modified or not.
    w.Form_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(demo.boxes.Shown().empty());
}

}  // namespace
}  // namespace tavo::test
