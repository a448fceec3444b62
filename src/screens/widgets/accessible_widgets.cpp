/*
 * Supplies the accessibility objects for the text box, the picture buttons and the menu.
 * installAccessibleWidgets() registers a factory with Qt, which calls it with a class name and an
 * object and gets the matching interface back. The text box's object reads the page from its
 * widget at each query, so it holds no copy that could go stale.
 */
#include "accessible_widgets.h"

#include "menu_view.h"
#include "message_text_view.h"
#include "picture_button.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace lumieno {

namespace {

// The text box: a label whose name and text are the page on screen.
class MessageTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit MessageTextAccessible(MessageTextView* view)
        : QAccessibleWidget(view, QAccessible::StaticText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the text interface is a second base class, so its address differs from
        // that of this object, and a void pointer would hide the difference.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return readable();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Tells assistive technology that the text can be read but not edited, in line with the
        // empty setters below.
        state.readOnly = true;
        return state;
    }

    // The text, with no selection and the caret at its start.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = readable();
        // A negative or too large end means the end of the text. The end is settled first, so that
        // the clamp has a valid range: with 12 characters, (5, -1) gives 5 to 12, and (9, 4) moves
        // the start to 4 and gives an empty string.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = static_cast<int>(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(readable().size()); }
    QRect characterRect(int) const override { return QRect(); }
    // No position is worked out from a point; -1 says that none was found.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

private:
    // The cast holds because the constructor takes nothing but a MessageTextView.
    QString readable() const { return static_cast<MessageTextView*>(widget())->readableText(); }
};

// A title screen picture: a button named by what it says, which can be
// pressed as by a click.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // On the event loop's next turn: what the button opens may be modal.
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
    }
};

// The names come from the classes' own meta objects, so a renamed class still matches. Each cast
// relies on the class name having been compared just before.
QAccessibleInterface* accessibleWidget(const QString& className, QObject* object)
{
    if (className == QLatin1String(MessageTextView::staticMetaObject.className()))
        return new MessageTextAccessible(static_cast<MessageTextView*>(object));
    if (className == QLatin1String(PictureButton::staticMetaObject.className()))
        return new PictureButtonAccessible(static_cast<PictureButton*>(object));
    if (className == QLatin1String(MenuView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<MenuView*>(object), QAccessible::Dialog);
    // Null says that this factory has nothing for the class, which leaves it to Qt's other means.
    return nullptr;
}

} // namespace

void installAccessibleWidgets()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleWidget);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace lumieno
