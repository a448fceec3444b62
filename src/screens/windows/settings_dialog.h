#pragma once

#include "picture_window.h"
#include "present/typing_clock.h"
#include "screens/actions/action_set.h"
#include "screens/actions/focus_actions.h"
#include "screens/widgets/control_at.h"

#include <QRect>
#include <QtGlobal>
#include <array>

class QButtonGroup;
class QLabel;
class QScrollBar;

namespace lumieno {

struct ScreenContext;
class GraphicButton;
class OptionButton;

// The settings dialog: typing speed (with a typed sample), manual or automatic
// advance with its interval, and sound effects. OK stores the choices in the
// game state, saves them and closes; it is the only way out.
class SettingsDialog : public PictureWindow
{
    Q_OBJECT
public:
    explicit SettingsDialog(ScreenContext& context);

    static inline const QString kSample = QStringLiteral("メッセージはこのように表示されます");
    static inline const QString kFastestText = QStringLiteral("メッセージを一度に全部表示します");

    QLabel& Label1() const { return *m_label1; }
    QLabel& Label3() const { return *m_label3; }
    QLabel& Label4() const { return *m_label4; }
    // Speeds: 0 fast, 1 normal, 2 slow, 3 fastest (leftmost on screen).
    OptionButton& Option1(int index) const { return controlAt(m_option1, index); }
    // Modes: 0 manual, 1 automatic.
    OptionButton& Option2(int index) const { return controlAt(m_option2, index); }
    // Sound: 0 on, 1 off.
    OptionButton& Option3(int index) const { return controlAt(m_option3, index); }
    QLabel& lbl_Interval() const { return *m_lblInterval; }
    QScrollBar& VScroll1() const { return *m_vScroll1; }
    GraphicButton& Command1() const { return *m_command1; }

    // 1 while a speed sample is being typed.
    qint16 PreviewBusy() const { return m_previewBusy; }
    // OK, as the close action.
    ActionSet& actions() { return m_actions; }

protected:
    void onLoad() override;
    void onUnload() override;
    // Enter and Escape mean OK, wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The controls row by row as they stand, which Tab goes through in
    // order and a controller along and between.
    ControlRows controlRows() const;
    OptionButton* makeOption(const QString& caption, QWidget* parent, const QRect& geometry);
    struct OptionPlace
    {
        const char16_t* caption;
        QRect geometry;
    };
    // Two options on a band in a group of their own, the first chosen;
    // the pointer over one calls onPointed with its index.
    void addOptionPair(std::array<OptionButton*, 2>& options, QWidget* band,
                       const std::array<OptionPlace, 2>& places,
                       void (SettingsDialog::*onPointed)(int index));
    void Option1_Click(int index);
    void Option2_MouseMove(int index);
    void Option3_MouseMove(int index);
    void VScroll1_Change();
    void Command1_Click();
    // Label4 breaks its text at CR LF.
    void setLabel4(const QString& text);

    ScreenContext& m_context;
    qint16 m_previewBusy = 0;
    TypingClock m_preview;
    qsizetype m_previewShown = 0; // characters of the sample shown

    // The controls row by row, as the layout builds them.
    QLabel* m_label1 = nullptr;
    std::array<OptionButton*, 4> m_option1{};
    QLabel* m_label2 = nullptr;
    QWidget* m_frame2 = nullptr;
    std::array<OptionButton*, 2> m_option2{};
    QLabel* m_lblInterval = nullptr;
    QScrollBar* m_vScroll1 = nullptr;
    QLabel* m_label3 = nullptr;
    QWidget* m_frame1 = nullptr;
    std::array<OptionButton*, 2> m_option3{};
    QLabel* m_label4 = nullptr;
    GraphicButton* m_command1 = nullptr;
    ActionSet m_actions{ActionScope::SettingsDialog, this};
};

} // namespace lumieno
