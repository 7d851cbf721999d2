/*
 * Checks the Quorvel button widget: its three 18 by 10 face pictures, which face it shows after
 * mouse presses, space-bar presses and disabling, when it emits Click, and that nothing can resize
 * it. The HostedButton fixture parents the button to a larger host window, so a release can fall
 * outside it and Tab can move focus onto it. Each test watches Click, and in one test
 * PropertyChanged, through a QSignalSpy. Faces are checked either against the static pictures or
 * by sampling six pixel colours into one string.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "button/Quorvel.h"
#include "tests/button/Faces.h"

namespace tavo::test {
namespace {

// The colours of a face: top, left, bottom and right edge, a corner, the inside.
QString Colours(const QImage& face) {
    // The sampled points lie on the 18 by 10 face: x 17 and y 9 are its last column and row, so
    // (17, 9) is the bottom-right corner and (9, 5) is near the middle; QColor::name gives
    // "#rrggbb", so one string comparison checks all six.
    QStringList colours;
    for (QPoint p : {QPoint(9, 0), QPoint(0, 5), QPoint(9, 9), QPoint(17, 5), QPoint(17, 9), QPoint(9, 5)})
        colours << QColor(face.pixel(p)).name();
    return colours.join(" ");
}

TEST(QuorvelFaces, NormalPressedAndDisabledAsDrawn) {
    for (const QImage& face : {Quorvel::picUp(), Quorvel::picDn(), Quorvel::picDis()}) {
        EXPECT_EQ(face.size(), QSize(18, 10));
        EXPECT_EQ(face.depth(), 24);
    }
    Quorvel button;
    button.InitProperties();
    // Read against the point order: the normal face has light grey top and left edges and mid grey
    // bottom and right, pressed swaps those two pairs, and disabled keeps the light top-left but
    // has black bottom-right and a mid grey inside.
    EXPECT_EQ(Colours(Shown(button)), "#c0c0c0 #c0c0c0 #808080 #808080 #404040 #000000");
    // The press is never released, so the face stays pressed until SetEnabled(false) replaces it
    // with the disabled one.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Colours(Shown(button)), "#808080 #808080 #c0c0c0 #c0c0c0 #404040 #000000");
    button.SetEnabled(false);
    EXPECT_EQ(Colours(Shown(button)), "#c0c0c0 #c0c0c0 #000000 #000000 #404040 #808080");
}

// The button sits at (10, 10) in a larger host window, so that a release can
// land outside it.
class HostedButton : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.resize(120, 80);
        // The host owns the button as its Qt child, so the fixture never deletes button_ itself.
        button_ = new Quorvel(&host_);
        button_->move(10, 10);
        button_->InitProperties();
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    }

    void SendKey(QEvent::Type type, int key, bool autoRepeat = false) {
        // A real space key press carries a blank as its text, so the event gets one for
        // Qt::Key_Space and empty text otherwise; autoRepeat marks the events a held key produces.
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString(),
                        autoRepeat);
        QApplication::sendEvent(button_, &event);
    }
    bool Showing(const QImage& face) { return SameFace(Shown(*button_), face); }

    QWidget host_;
    Quorvel* button_ = nullptr;
};

TEST_F(HostedButton, MouseClickShowsPressedFaceAndClicksOnceOnRelease) {
    QSignalSpy clicks(button_, &Quorvel::Click);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{Qt::LeftButton, {}}, {Qt::RightButton, Qt::ShiftModifier}};
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_TRUE(Showing(Quorvel::picUp()));
        QTest::mousePress(button_, c.button, c.modifiers, QPoint(5, 5));
        EXPECT_TRUE(Showing(Quorvel::picDn()));
        EXPECT_EQ(clicks.count(), expected);
        // The release lands at a different point inside the button; the click is counted on the
        // release, none on the press.
        QTest::mouseRelease(button_, c.button, c.modifiers, QPoint(6, 4));
        EXPECT_TRUE(Showing(Quorvel::picUp()));
        EXPECT_EQ(clicks.count(), ++expected);
    }
}

TEST_F(HostedButton, ReleaseOutsideRestoresFaceWithoutClick) {
    QSignalSpy clicks(button_, &Quorvel::Click);
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(5, 5));
    // (60, 40) is outside the 18 by 10 button but still inside the 120 by 80 host.
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_TRUE(Showing(Quorvel::picUp()));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(HostedButton, SpaceBarClicksOnItsReleaseOtherKeysDoNothing) {
    QSignalSpy clicks(button_, &Quorvel::Click);
    QTest::keyClick(&host_, Qt::Key_Tab);  // the keyboard reaches it
    EXPECT_EQ(host_.focusWidget(), button_);
    // (9, 9) in host coordinates is the pixel just above and left of the button at (10, 10), so it
    // shows the focus ring drawn around it.
    EXPECT_EQ(host_.grab().toImage().pixelColor(9, 9), host_.palette().color(QPalette::Highlight));  // a ring
    // Return, Enter and an ordinary letter neither show the pressed face nor click.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
        SCOPED_TRACE(key);
        SendKey(QEvent::KeyPress, key);
        EXPECT_TRUE(Showing(Quorvel::picUp()));
        SendKey(QEvent::KeyRelease, key);
    }
    EXPECT_EQ(clicks.count(), 0);
    SendKey(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(Showing(Quorvel::picDn()));
    // Holding the bar repeats press and release; only the real release clicks.
    SendKey(QEvent::KeyRelease, Qt::Key_Space, true);
    SendKey(QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(clicks.count(), 0);
    SendKey(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(Showing(Quorvel::picUp()));
    EXPECT_EQ(clicks.count(), 1);
    button_->clearFocus();
    EXPECT_EQ(host_.grab().toImage().pixelColor(9, 9), host_.palette().color(QPalette::Window));
}

TEST_F(HostedButton, DisabledShowsItsFaceAndIgnoresInput) {
    QSignalSpy clicks(button_, &Quorvel::Click);
    QSignalSpy changes(button_, &Quorvel::PropertyChanged);
    button_->SetEnabled(false);
    EXPECT_FALSE(button_->Enabled());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Enabled"));
    EXPECT_TRUE(Showing(Quorvel::picDis()));

    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(5, 5));
    SendKey(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(Showing(Quorvel::picDis()));
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(5, 5));
    SendKey(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(Showing(Quorvel::picDis()));
    EXPECT_EQ(clicks.count(), 0);

    button_->SetEnabled(true);
    EXPECT_TRUE(button_->Enabled());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(Showing(Quorvel::picUp()));
    // Its own state: a disabled host leaves it as it is.
    host_.setEnabled(false);
    EXPECT_TRUE(button_->Enabled());
}

TEST_F(HostedButton, PressCutShortByDisablingDoesNotClick) {
    QSignalSpy clicks(button_, &Quorvel::Click);
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(5, 5));
    SendKey(QEvent::KeyPress, Qt::Key_Space);
    // Disabling drops both the held mouse press and the held space bar, and re-enabling does not
    // bring them back, so the later releases click nothing.
    button_->SetEnabled(false);
    button_->SetEnabled(true);
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(5, 5));
    SendKey(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(Showing(Quorvel::picUp()));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(HostedButton, SizeStaysFixedWhateverTheHostAsks) {
    const QSize fixed(18, 10);
    // resize, setFixedSize and widened minimum and maximum sizes all leave it at 18 by 10.
    button_->resize(100, 40);
    EXPECT_EQ(button_->size(), fixed);
    button_->setFixedSize(40, 30);
    EXPECT_EQ(button_->size(), fixed);
    button_->setMinimumSize(0, 0);
    button_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    button_->resize(60, 60);
    EXPECT_EQ(button_->size(), fixed);

    // A layout in a large window cannot stretch it either.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* laidOut = new Quorvel;
    layout->addWidget(laidOut);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(laidOut->size(), fixed);
}

}  // namespace
}  // namespace tavo::test
