/*
 * Builds a fixed-size dialog from a label and an OK button. The free function keeps the box on its
 * own stack, sizes it before centring it, and stays in showModal() until the box closes.
 */
#include "message_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumieno {

MessageBox::MessageBox(Host& host, const QString& text, const QString& title) : Window(host)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(text, this);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without this QLabel guesses the format, and a message holding something like <b> could be
    // shown as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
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
    return m_text->text();
}

void showMessageBox(Host& host, const QString& text, const QString& title)
{
    MessageBox box(host, text, title);
    box.adjustSize();
    box.centreOnScreen();
    box.showModal();
}

} // namespace lumieno
