/*
 * Builds the controls of a device window in code and stores a pointer to each in a
 * DeviceWindowControls record, giving every control an object name and naming array elements
 * "name(index)". BuildFrame runs first: it makes the menus, the three tab pages, the status bar,
 * two monitor timers and every code list as an empty combo box parented to the window but in no
 * layout. BuildCodePages then places the chosen lists into grids on the IR and X-10 settings
 * frames that BuildFrame created, adds row captions and sets the tab order. FillCodeLists adds the
 * items to lists that already exist. Because each widget gets a parent, Qt's parent ownership
 * deletes them with the window.
 */
#include "windows/DeviceWindowLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "link/UiHooks.h"

namespace tavo {

namespace {

// Returns the same pointer with its static type, so a control can be created, named and stored in
// one expression; it works for menus and actions as well as widgets.
template <typename T>
T* Named(T* control, const char* name) {
    control->setObjectName(name);
    return control;
}

// The menus are children of the menu bar, which is parented to the window; BuildFrame installs the
// bar with setMenuBar. Only the exit caption differs between callers.
void BuildMenus(QDialog& window, DeviceWindowControls& c, const char* exitCaption) {
    c.menuBar = Named(new QMenuBar(&window), "menuBar");
    c.mnuFile = Named(c.menuBar->addMenu("&File"), "mnuFile");
    c.mnuFileLoad = Named(c.mnuFile->addAction("&Load Configuration File..."), "mnuFileLoad");
    c.mnuFileLoad->setShortcut(QKeySequence("Ctrl+L"));
    c.mnuFileSaveAs = Named(c.mnuFile->addAction("&Save Configuration As..."), "mnuFileSaveAs");
    c.mnuFileSaveAs->setShortcut(QKeySequence("Ctrl+S"));
    c.mnuFileSep1 = Named(c.mnuFile->addSeparator(), "mnuFileSep1");
    c.mnuFileApply = Named(c.mnuFile->addAction("&Apply Settings to Device"), "mnuFileApply");
    c.mnuFileSep2 = Named(c.mnuFile->addSeparator(), "mnuFileSep2");
    c.mnuFileSelectDevice = Named(c.mnuFile->addAction("Select New &Device"), "mnuFileSelectDevice");
    c.mnuFileExit = Named(c.mnuFile->addAction(exitCaption), "mnuFileExit");
    c.mnuFileExit->setShortcut(QKeySequence("Ctrl+X"));
    c.mnuHelp = Named(c.menuBar->addMenu("&Help"), "mnuHelp");
    c.mnuHelpAbout = Named(c.mnuHelp->addAction("&About TAVOCFG..."), "mnuHelpAbout");
}

constexpr const char* kIRInstructions =
    "For each of the device's IR functions, you are able to assign an IR group code and key code of your "
    "choice. Simply click on the arrow to the right of each box below to display a list of valid selections.";
constexpr const char* kX10Instructions =
    "For each of the device's X-10 functions, you are able to assign the X-10 house code and unit code of "
    "your choice. Simply click on the arrow to the right of each box below to display a list of valid "
    "selections.";

QLabel* Instructions(const QString& name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// Where the controls of one settings page go.
struct SettingsPageSlots {
    // Each member refers to a pointer member of DeviceWindowControls, so assigning through it
    // fills the window's own control in place; the slots must not outlive that record.
    QGroupBox*& settings;
    QCheckBox*& enable;
    QLabel*& instructions;
    QGroupBox*& monitor;
    QCheckBox*& monitorBox;
};

// label points at the member that receives the value label; the caption label before it is unnamed
// and kept by no member.
struct MonitorValue {
    const char* caption;
    const char* name;
    QLabel** label;
};

// A settings page of kind "IR" or "X10": the settings frame with its enable
// box and instructions (the code lists come later), over the monitor frame
// with its check box and, for each value, a caption and a value label.
void SettingsPage(QFrame* page, const QString& kind, const SettingsPageSlots& out, const char* enableText,
                  const char* instructions, const char* monitorText,
                  std::initializer_list<MonitorValue> values) {
    // Names come from kind: "X10" gives fraX10Settings, chkEnableX10, lblX10Instructions,
    // fraX10Monitor and chkMonitorX10, the names of the members being filled. The settings frame
    // gets no layout here; CodeGrid installs one later.
    out.settings = new QGroupBox(page);
    out.settings->setObjectName("fra" + kind + "Settings");
    out.enable = new QCheckBox(enableText, out.settings);
    out.enable->setObjectName("chkEnable" + kind);
    out.instructions = Instructions("lbl" + kind + "Instructions", instructions, out.settings);
    out.monitor = new QGroupBox(page);
    out.monitor->setObjectName("fra" + kind + "Monitor");
    out.monitorBox = new QCheckBox(monitorText, out.monitor);
    out.monitorBox->setObjectName("chkMonitor" + kind);
    auto* row = new QHBoxLayout(out.monitor);
    row->addWidget(out.monitorBox);
    for (const MonitorValue& value : values) {
        row->addWidget(new QLabel(value.caption, out.monitor));
        *value.label = Named(new QLabel(out.monitor), value.name);
        row->addWidget(*value.label);
    }
    row->addStretch(1);
    auto* column = new QVBoxLayout(page);
    // Stretch 1 gives the settings frame all spare height; the monitor frame keeps its natural
    // height.
    column->addWidget(out.settings, 1);
    column->addWidget(out.monitor);
}

void BuildPages(DeviceWindowControls& c) {
    // Pages are made without a parent; addTab reparents each into the tab widget, and page 0 is
    // named "panTabPage(0)".
    static const char* const kCaptions[3] = {"IR Settings", "X-10 Settings", "Control/Monitor"};
    for (int t = 0; t < 3; ++t) {
        c.panTabPage[static_cast<std::size_t>(t)] = new QFrame;
        c.panTabPage[static_cast<std::size_t>(t)]->setObjectName(ArrayElementName("panTabPage", t));
        c.tabMain->addTab(c.panTabPage[static_cast<std::size_t>(t)], kCaptions[t]);
    }

    // Page 0: IR settings and the IR monitor; page 1: X-10 settings and the X-10 monitor.
    SettingsPage(c.panTabPage[0], "IR",
                 {c.fraIRSettings, c.chkEnableIR, c.lblIRInstructions, c.fraIRMonitor, c.chkMonitorIR},
                 "Enable IR Control", kIRInstructions, "Monitor IR Signals",
                 {{"Group:", "lblMonitorIRGroup", &c.lblMonitorIRGroup},
                  {"Key:", "lblMonitorIRKey", &c.lblMonitorIRKey}});
    SettingsPage(c.panTabPage[1], "X10",
                 {c.fraX10Settings, c.chkEnableX10, c.lblX10Instructions, c.fraX10Monitor, c.chkMonitorX10},
                 "Enable X-10 Control", kX10Instructions, "Monitor X-10 Signals",
                 {{"Function:", "lblMonitorX10Func", &c.lblMonitorX10Func},
                  {"House:", "lblMonitorX10House", &c.lblMonitorX10House},
                  {"Unit:", "lblMonitorX10Unit", &c.lblMonitorX10Unit}});

    // Page 2: manual control and the communication monitor.
    QFrame* page = c.panTabPage[2];
    c.fraRTControl = Named(new QGroupBox("Manual Control", page), "fraRTControl");
    c.picRemote = Named(new QFrame(c.fraRTControl), "picRemote");
    c.picQUELB = Named(new QFrame(c.fraRTControl), "picQUELB");
    c.picQUELB->setFrameShape(QFrame::Panel);
    c.lblRTInstructions = Instructions(
        "lblRTInstructions",
        "You can manually control the switcher by clicking upon the desired function below.", c.fraRTControl);
    auto* control = new QVBoxLayout(c.fraRTControl);
    control->addWidget(c.lblRTInstructions);
    control->addWidget(c.picQUELB);
    // The remote picture takes the spare height; the instructions and the front panel keep their
    // natural size.
    control->addWidget(c.picRemote, 1);
    c.fraRTMonitor = Named(new QGroupBox(page), "fraRTMonitor");
    c.chkDiagnosticMode = Named(new QCheckBox("&Monitor Communication", c.fraRTMonitor), "chkDiagnosticMode");
    // Communication is monitored from the start.
    c.chkDiagnosticMode->setChecked(true);
    c.lstMonitor = Named(new QListWidget(c.fraRTMonitor), "lstMonitor");
    // Wide enough for the longest line either window adds, so that a line reads
    // whole without scrolling.
    const QRect longest = c.lstMonitor->fontMetrics().boundingRect(
        QRect(), Qt::TextExpandTabs, "Sending:\t030088D7\tINPUT #8 ROUTED TO #8 OUTPUT");
    // The minimum width is the text width plus four frame widths plus the scroll bar width, so a
    // vertical scroll bar never covers the end of the line.
    c.lstMonitor->setMinimumWidth(longest.width() + 4 * c.lstMonitor->frameWidth() +
                                  c.lstMonitor->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    auto* monitor = new QVBoxLayout(c.fraRTMonitor);
    monitor->addWidget(c.chkDiagnosticMode);
    monitor->addWidget(c.lstMonitor, 1);
    // Stretch 1 on each frame splits the page width equally.
    auto* page2 = new QHBoxLayout(page);
    page2->addWidget(c.fraRTControl, 1);
    page2->addWidget(c.fraRTMonitor, 1);
}

// Each timer fires every 100 ms once started; nothing here starts it.
QTimer* MonitorTimer(QDialog& window, const char* name) {
    auto* timer = Named(new QTimer(&window), name);
    timer->setInterval(100);
    return timer;
}

// Puts the lists of one column at grid column col and col + 1, rows 4 onwards, under their heading.
void PlaceColumn(QGridLayout* grid, QWidget* page, int col, const CodeColumnLayout& layout, const char* first,
                 const char* second, const ControlArray<QComboBox>& firstLists,
                 const ControlArray<QComboBox>& secondLists) {
    // The heading spans both grid columns in row 2 and row 3 holds the two titles. secondLists
    // must hold at least as many lists as firstLists; for a firstName of X, entry 3 is named
    // "X(3)".
    grid->addWidget(new QLabel(layout.heading, page), 2, col, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(first, page), 3, col);
    grid->addWidget(new QLabel(second, page), 3, col + 1);
    for (std::size_t i = 0; i < firstLists.size(); ++i) {
        const int entry = static_cast<int>(i);
        firstLists[i]->setObjectName(ArrayElementName(layout.firstName, entry));
        secondLists[i]->setObjectName(ArrayElementName(layout.secondName, entry));
        grid->addWidget(firstLists[i], 4 + entry, col);
        grid->addWidget(secondLists[i], 4 + entry, col + 1);
    }
}

}  // namespace

// For example ("panTabPage", 2) gives "panTabPage(2)".
QString ArrayElementName(const char* array, int index) {
    return QString::fromLatin1(array) + "(" + QString::number(index) + ")";
}

// Read as BBGGRR, 0x0000FF is pure red and 0xFFFFFF white, the same white on red that the style
// sheet shows. The properties hold the colours; the style sheet alone changes what is drawn.
void SetCodeListMarked(QComboBox* list, bool marked) {
    // Colours as the windows name them (0x00BBGGRR; the top bit names a system colour).
    list->setProperty("ForeColor", static_cast<uint>(marked ? 0xFFFFFF : 0x80000008));
    list->setProperty("BackColor", static_cast<uint>(marked ? 0x0000FF : 0x80000005));
    // An empty style sheet removes the marking, and the list takes the inherited style again.
    if (marked)
        list->setStyleSheet("QComboBox { color: #FFFFFF; background-color: #FF0000; }");
    else
        list->setStyleSheet(QString());
}

// entryCount is the number of lists in each array; there are always two IR columns and
// x10ColumnCount X-10 columns, each with two arrays. For entryCount 8 and three X-10 columns that
// is 8 × (2×2 + 3×2) = 80 combo boxes.
void BuildFrame(QDialog& window, DeviceWindowControls& c, const char* exitCaption, int entryCount,
                int x10ColumnCount) {
    auto* top = new QVBoxLayout(&window);
    BuildMenus(window, c, exitCaption);
    // setMenuBar puts the bar above the layout's items instead of making it one of them.
    top->setMenuBar(c.menuBar);

    c.tabMain = Named(new QTabWidget(&window), "tabMain");
    top->addWidget(c.tabMain, 1);
    // BuildPages adds its pages to tabMain, so tabMain must exist first.
    BuildPages(c);

    c.statusBar = Named(new QStatusBar(&window), "statusBar");
    c.statusBar->setSizeGripEnabled(false);
    c.statusPanel1 = Named(new QLabel(c.statusBar), "statusPanel1");
    c.statusPanel2 = Named(new QLabel(c.statusBar), "statusPanel2");
    for (QLabel* panel : {c.statusPanel1, c.statusPanel2}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    // The stretch factors 4 and 1 give the first panel four fifths of the width.
    c.statusBar->addWidget(c.statusPanel1, 4);
    c.statusBar->addWidget(c.statusPanel2, 1);
    top->addWidget(c.statusBar);

    c.tmrMonitorIR = MonitorTimer(window, "tmrMonitorIR");
    c.tmrMonitorX10 = MonitorTimer(window, "tmrMonitorX10");

    // The code lists exist from the start; the load fills them.
    auto makeLists = [&window, entryCount](ControlArray<QComboBox>& lists) {
        for (int i = 0; i < entryCount; ++i) {
            auto* list = new QComboBox(&window);
            SetCodeListMarked(list, false);
            lists.push_back(list);
        }
    };
    c.irColumns.resize(2);
    for (auto& column : c.irColumns) {
        makeLists(column.group);
        makeLists(column.key);
    }
    c.x10Columns.resize(static_cast<std::size_t>(x10ColumnCount));
    for (auto& column : c.x10Columns) {
        makeLists(column.house);
        makeLists(column.unit);
    }
}

namespace {

// The frame had no layout until now; this one moves the enable box and the instructions into it
// and gives the grid stretch 1. PlaceColumn then fills the returned grid.
QGridLayout* CodeGrid(QWidget* frame, QWidget* enableBox, QWidget* instructions) {
    auto* page = new QVBoxLayout(frame);
    page->addWidget(enableBox);
    page->addWidget(instructions);
    auto* grid = new QGridLayout;
    page->addLayout(grid, 1);
    return grid;
}

// Tab goes from first along the rows as a reader does (a row's lists in the
// order of their columns, then the next row) and on to last.
void TabByRows(QWidget* first, const std::vector<const ControlArray<QComboBox>*>& columns, QWidget* last) {
    QWidget* previous = first;
    // Every column is taken to hold as many lists as the first. For columns A and B with two rows
    // the order is first, A0, B0, A1, B1, last; with no columns, first leads straight to last.
    for (std::size_t row = 0; !columns.empty() && row < columns[0]->size(); ++row)
        for (const ControlArray<QComboBox>* lists : columns) {
            QWidget::setTabOrder(previous, (*lists)[row]);
            previous = (*lists)[row];
        }
    QWidget::setTabOrder(previous, last);
}

}  // namespace

// Each layout entry chooses which column to show through layout.column, and the order of the
// entries sets the grid position: pairs go to grid columns 1–2, 3–4 and onward, and column 0 holds
// the row captions. Lists of columns not named in a layout are placed nowhere. BuildFrame must
// have run.
void BuildCodePages(DeviceWindowControls& c, const std::vector<std::string>& rowCaptions,
                    const std::vector<CodeColumnLayout>& irDisplay,
                    const std::vector<CodeColumnLayout>& x10Display, const std::string& x10RowMark) {
    // The check box and the wrapped instructions stand above the grid of lists,
    // where the box layout gives the instructions the height of all their lines.
    auto* ir = CodeGrid(c.fraIRSettings, c.chkEnableIR, c.lblIRInstructions);
    std::vector<const ControlArray<QComboBox>*> irLists, x10Lists;
    int col = 1;
    for (const CodeColumnLayout& layout : irDisplay) {
        const IRCodeColumn& column = c.irColumns[static_cast<std::size_t>(layout.column)];
        PlaceColumn(ir, c.fraIRSettings, col, layout, "Group", "Key", column.group, column.key);
        // The stored addresses stay valid because the column vectors are not resized after
        // BuildFrame.
        irLists.insert(irLists.end(), {&column.group, &column.key});
        col += 2;
    }
    auto* x10 = CodeGrid(c.fraX10Settings, c.chkEnableX10, c.lblX10Instructions);
    col = 1;
    for (const CodeColumnLayout& layout : x10Display) {
        const X10AddressColumn& column = c.x10Columns[static_cast<std::size_t>(layout.column)];
        PlaceColumn(x10, c.fraX10Settings, col, layout, "House", "Unit", column.house, column.unit);
        x10Lists.insert(x10Lists.end(), {&column.house, &column.unit});
        col += 2;
    }
    // Tab runs from the enable box through the lists to the monitor box of the same page.
    TabByRows(c.chkEnableIR, irLists, c.chkMonitorIR);
    TabByRows(c.chkEnableX10, x10Lists, c.chkMonitorX10);
    for (std::size_t i = 0; i < rowCaptions.size(); ++i) {
        const auto caption = QString::fromStdString(rowCaptions[i]);
        const int row = 4 + static_cast<int>(i);
        ir->addWidget(new QLabel(caption, c.fraIRSettings), row, 0);
        x10->addWidget(new QLabel(caption, c.fraX10Settings), row, 0);
        // col is the value left by the X-10 loop, the grid column just right of the last pair;
        // with three X-10 layouts that is column 7.
        if (!x10RowMark.empty())
            x10->addWidget(new QLabel(QString::fromStdString(x10RowMark), c.fraX10Settings), row, col);
    }
}

// The row count comes from the first IR column and is used for the X-10 lists too; BuildFrame
// gives both the same count. With no IR columns nothing is filled. Each IR list gets 1 to 256 and
// each X-10 row gets houses A to P and units 1 to 16.
void FillCodeLists(DeviceWindowControls& c) {
    const std::size_t entries = c.irColumns.empty() ? 0 : c.irColumns[0].group.size();
    for (std::size_t i = 0; i < entries; ++i) {
        std::vector<QComboBox*> lists;
        for (auto& column : c.irColumns) {
            lists.push_back(column.group[i]);
            lists.push_back(column.key[i]);
        }
        for (int v = 1; v <= 256; ++v) {
            const QString text = QString::number(v);
            for (auto* list : lists) list->addItem(text);
            // Every list in the row gains one value at a time, and YieldToUi is called after each
            // eighth value, 32 times per row.
            if (v % 8 == 0) YieldToUi();
        }
        // Index 0 selects "1" in the IR lists; the X-10 lists below start at "A" and "1".
        for (auto* list : lists) list->setCurrentIndex(0);
    }
    for (std::size_t i = 0; i < entries; ++i) {
        for (auto& column : c.x10Columns)
            for (char letter = 'A'; letter <= 'P'; ++letter) column.house[i]->addItem(QString(QChar(letter)));
        YieldToUi();
        for (auto& column : c.x10Columns)
            for (int unit = 1; unit <= 16; ++unit) column.unit[i]->addItem(QString::number(unit));
        YieldToUi();
        for (auto& column : c.x10Columns) {
            column.house[i]->setCurrentIndex(0);
            column.unit[i]->setCurrentIndex(0);
        }
    }
}

}  // namespace tavo
