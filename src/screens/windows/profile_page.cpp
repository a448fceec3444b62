#include "profile_page.h"

#include "platform/display/fonts.h"
#include "screens/actions/focus_actions.h"
#include "screens/widgets/fitted_text.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace lumieno {

namespace {

// The profile text, one line per label; the text is content shipped with the game.
QStringList profileLines()
{
    QFile file(assetPath(QStringLiteral("profile.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

// Tops and widths of the lines in twips: five paragraphs at a pitch of 240.
struct LinePlace
{
    int top;
    int width;
};
constexpr LinePlace kLinePlaces[ProfilePage::kLineCount] = {
    {960, 5520},  {1200, 5520}, {1440, 5520}, {1680, 5520}, // paragraph 1
    {2160, 5520}, {2400, 5505}, {2640, 5520}, {2880, 5520}, // paragraph 2
    {3360, 2520}, {3600, 2520}, {3840, 2280}, {4080, 2280}, // paragraph 3
    {4560, 2280}, {4800, 2400},                             // paragraph 4
    {5520, 2880}, {5760, 2880}, {6000, 2880},               // paragraph 5
};

} // namespace

ProfilePage::ProfilePage(Host& host)
    // A tool window: no taskbar entry.
    : PictureWindow(host, QStringLiteral("profile.png"), QSize(400, 500),
                    Qt::Tool | Qt::FramelessWindowHint)
{
    setAccessibleName(QStringLiteral("プロフィール"));
    const QStringList lines = profileLines();
    for (int index = 0; index < kLineCount; ++index) {
        auto* label = new QLabel(index < lines.size() ? lines[index] : QString(), this);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(twipsRect(240, kLinePlaces[index].top, kLinePlaces[index].width, 180));
        label->setAutoFillBackground(false);
        setTextColour(*label, QColor(64, 64, 64));
        // The platform's default face for Japanese text, 9 points, from the
        // label's top as the platform's labels draw it.
        label->setFont(proportionalGothic(pointsToPixels(9)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fitToBox(*label);
        controlSlot(m_label1, index) = label;
    }

    m_command1 = new QPushButton(QStringLiteral("CLOSE"), this);
    m_command1->setAccessibleDescription(QStringLiteral("プロフィールを閉じます"));
    m_command1->setGeometry(twipsRect(240, 6480, 1935, 375));
    m_command1->setFont(proportionalGothic(pointsToPixels(12), true));
    // Enter presses it when it has the focus, as Space does.
    m_command1->setAutoDefault(true);
    connect(m_command1, &QPushButton::clicked, this, [this] { unload(); });
    m_actions.offer(ReaderAction::Close, [this](const ActionInput&) { m_command1->click(); });
    // For a controller: CLOSE is its one button.
    offerFocusActions(m_actions, *this,
                      [this](bool next) { PictureWindow::focusNextPrevChild(next); });
}

void ProfilePage::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event)) {
        event->accept();
        return;
    }
    PictureWindow::keyPressEvent(event);
}

} // namespace lumieno
