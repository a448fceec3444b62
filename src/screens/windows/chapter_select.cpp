#include "chapter_select.h"

#include "platform/display/fonts.h"
#include "platform/store/settings_store.h"
#include "screen_context.h"
#include "screens/actions/focus_actions.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"
#include "state/game_state.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace lumieno {

ChapterSelect::ChapterSelect(ScreenContext& context)
    : PictureWindow(context.host, QStringLiteral("title.png"), QSize(300, 300)), m_context(context)
{
    setAccessibleName(QStringLiteral("章の選択"));
    setStandsAlone(true);

    const QPixmap face = artPixmap(QStringLiteral("button.png"));
    const struct
    {
        const char* caption;
        int top;
    } buttons[] = {{"Chapter 1", 1320}, {"Chapter 2", 1800}, {"Chapter 3", 2280},
                   {"Chapter 4", 2760}, {"Epilogue", 3240},  {"BACK", 3960}};
    for (int index = 0; index < 6; ++index) {
        auto* button = new GraphicButton(QString::fromLatin1(buttons[index].caption), face, this);
        button->setGeometry(twipsRect(120, buttons[index].top, 4275, 375));
        button->setFont(proportionalGothic(pointsToPixels(12), true));
        button->setBackColour(QColor(128, 128, 255));
        // The chapters wait until the stored progress reaches them.
        button->setVisible(index == kBackIndex);
        button->setAccessibleDescription(index == kBackIndex
                                             ? QStringLiteral("タイトル画面に戻ります")
                                             : QStringLiteral("この章をもう一度読みます"));
        connect(button, &QAbstractButton::clicked, this, [this, index] { Command1_Click(index); });
        controlSlot(m_command1, index) = button;
    }
    m_actions.offer(ReaderAction::Close,
                    [this](const ActionInput&) { Command1_Click(kBackIndex); });
    // For a controller: through the buttons as Tab goes, pressing one.
    offerFocusActions(m_actions, *this,
                      [this](bool next) { PictureWindow::focusNextPrevChild(next); });
}

int ChapterSelect::lastUnlockedIndex(const QString& storedProgress)
{
    // The progress is read as a real number, so "2.5" counts too; text that is
    // no number counts as no progress.
    bool ok = false;
    double progress = storedProgress.trimmed().toDouble(&ok);
    if (!ok || std::isnan(progress))
        progress = 0;
    // The program stores 0 to 5; anything larger shows every chapter and no more.
    const double last = std::clamp(progress - 1.0, -1.0, 4.0);
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(last));
}

void ChapterSelect::ShowUnlockedChapters()
{
    const QString stored =
        m_context.store.readSetting(kApplication, kSection, kKeyChapter, QStringLiteral("0"));
    const int last = lastUnlockedIndex(stored);
    for (int index = 0; index <= last; ++index)
        Command1(index).show();
}

void ChapterSelect::onLoad()
{
    ShowUnlockedChapters();
}

void ChapterSelect::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event)) {
        event->accept();
        return;
    }
    PictureWindow::keyPressEvent(event);
}

void ChapterSelect::Command1_Click(int index)
{
    if (index < 0 || index > 4) {
        unload();
        return;
    }
    // A replay starts from the stored settings, not from unsaved ones in memory.
    LoadSettings(m_context.state, m_context.store);
    m_context.state.ReplayMode = 1;
    m_context.state.CurrentChapter = static_cast<qint16>(index + 1);
    if (m_context.openGameWindow)
        m_context.openGameWindow();
    ShowUnlockedChapters();
}

} // namespace lumieno
