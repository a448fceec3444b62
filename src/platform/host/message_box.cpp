/*
 * Fits a text into a fixed-size dialog and shows it in one of two ways. The constructor keeps the
 * whole text, as readablePath gives it, and puts only a fitted copy in the label. showMessageBox
 * holds the box on the stack while its modal loop runs, whereas openMessageBox returns at once and
 * leaves a heap box that is deleted after closing.
 */
#include "message_box.h"

#include "platform/files/native_path.h"
#include "host.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

namespace lumieno {

namespace {

constexpr int kMaxLines = 40;
// Room the box's frame, margins and the label's own margins take beside the text.
constexpr int kFrameRoom = 80;

// Lines are dropped before the rest are measured: 40 lines all stay, while 41 become the first 39
// and one line with the ellipsis, again 40.
QString fittedText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > kMaxLines) {
        lines = lines.mid(0, kMaxLines - 1);
        lines << QStringLiteral("…");
    }
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

MessageBox::MessageBox(Host& host, const QString& text, const QString& title)
    : Window(host), m_fullText(readablePath(text))
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An available width of 1920 leaves 1840 for the text. The floor of 200 applied below keeps a
    // very narrow screen from cutting lines to nothing.
    const int width = screen ? screen->availableGeometry().width() - kFrameRoom : 640;
    m_text->setText(fittedText(m_fullText, m_text->fontMetrics(), std::max(width, 200)));
    layout->addWidget(m_text);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, [this] { unload(); });
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString MessageBox::text() const
{
    return m_fullText;
}

QString MessageBox::shownText() const
{
    return m_text->text();
}

void showMessageBox(Host& host, const QString& text, const QString& title)
{
    MessageBox box(host, text, title);
    box.adjustSize();
    box.centreOnScreen();
    box.showModal();
}

void openMessageBox(Host& host, const QString& text, const QString& title)
{
    auto* box = new MessageBox(host, text, title);
    box->adjustSize();
    box->centreOnScreen();
    box->load();
    // This runs while the box is still emitting its signal, so it must not be deleted on the spot.
    host.openModal(*box, [box] { box->deleteLater(); });
}

} // namespace lumieno
