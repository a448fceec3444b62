// Every fixed text of every window against its box, at every window scale
// and every full-screen factor of the common screens, with the fonts the
// package depends on: each text is drawn as its control draws it, and the
// ink of it must lie inside the box the control gives it (a label's contents,
// a button's face, an option's text beside its circle). A text that does not
// fit is cut there.

#include "platform/display/display_scale.h"
#include "platform/host/message_box.h"
#include "platform/host/sim_host.h"
#include "screens/reader/reader_controls.h"
#include "screens/widgets/focus_ring.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/menu_button.h"
#include "screens/widgets/menu_view.h"
#include "screens/widgets/option_button.h"
#include "screens/widgets/picture_button.h"
#include "screens/widgets/reading_indicator.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/resume_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "screens/windows/title_screen.h"
#include "state/speech_settings.h"
#include "support/game_fixture.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lumieno::testing {
namespace {

// A text as a control lays it out: in a box (logical pixels of the control),
// with its alignment, cut at the clip.
struct FixedText
{
    QString where;
    QString text;
    QFont font;
    QRect box;
    int flags;
    QRect clip;
};

// The ink of a text drawn at a scale, in device pixels of a picture in which
// the clip stands at margin, margin (logical): the pixels it darkens by a
// quarter or more.
QRect inkOf(const FixedText& text, qreal scale, int margin)
{
    const QSize logical = text.clip.united(text.box).size() + QSize(2 * margin, 2 * margin);
    QImage picture(
        QSize(int(std::ceil(logical.width() * scale)), int(std::ceil(logical.height() * scale))),
        QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setFont(text.font);
        painter.setPen(Qt::black);
        const QPoint shift = QPoint(margin, margin) - text.clip.topLeft();
        painter.drawText(QRectF(text.box.translated(shift)), text.flags | Qt::TextDontClip,
                         text.text);
    }
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(row[x]) < 192)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// What of a text falls outside its clip at a scale, in device pixels; empty
// when all of it shows.
QString cutOf(const FixedText& text, qreal scale)
{
    constexpr int kMargin = 40;
    const QRect ink = inkOf(text, scale, kMargin);
    if (ink.isEmpty())
        return QStringLiteral("no ink at all");
    const double left = std::floor(kMargin * scale);
    const double top = std::floor(kMargin * scale);
    const double right = std::ceil((kMargin + text.clip.width()) * scale);
    const double bottom = std::ceil((kMargin + text.clip.height()) * scale);
    QStringList cut;
    if (ink.left() < left)
        cut << QStringLiteral("%1 px at the left").arg(left - ink.left());
    if (ink.right() + 1 > right)
        cut << QStringLiteral("%1 px at the right").arg(ink.right() + 1 - right);
    if (ink.top() < top)
        cut << QStringLiteral("%1 px at the top").arg(top - ink.top());
    if (ink.bottom() + 1 > bottom)
        cut << QStringLiteral("%1 px at the bottom").arg(ink.bottom() + 1 - bottom);
    return cut.join(QStringLiteral(", "));
}

QString nameOf(const QWidget& widget)
{
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.accessibleName().isEmpty())
        name += QLatin1Char(' ') + widget.accessibleName();
    return name;
}

// Every text a control, or a window's controls, show now, with the box each
// gives it. A control of a kind not known here fails the test: it must be
// taught.
std::vector<FixedText> textsOf(QWidget& root)
{
    std::vector<FixedText> texts;
    QList<QWidget*> controls = root.findChildren<QWidget*>();
    if (!root.isWindow())
        controls.prepend(&root);
    for (QWidget* control : controls) {
        const QString where = nameOf(*root.window()) + " / " + nameOf(*control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty())
                continue;
            const QRect contents = label->contentsRect().adjusted(
                label->margin(), label->margin(), -label->margin(), -label->margin());
            // An indent moves the text in from the edge it is aligned to; it
            // is cut only at the contents' edge.
            QRect box = contents;
            const Qt::Alignment aligned = label->alignment();
            if (label->indent() > 0) {
                if (aligned & Qt::AlignRight)
                    box.adjust(0, 0, -label->indent(), 0);
                else if (!(aligned & Qt::AlignHCenter))
                    box.adjust(label->indent(), 0, 0, 0);
            }
            int flags = int(label->alignment());
            if (label->wordWrap())
                flags |= Qt::TextWordWrap;
            texts.push_back({where, label->text(), label->font(), box, flags, contents});
        } else if (auto* entry = qobject_cast<MenuButton*>(control)) {
            // Drawn in its caption's room, a pixel down and right while
            // pressed, in the font fitted to that room.
            const int flags = Qt::AlignCenter | Qt::TextSingleLine;
            texts.push_back({where, entry->text(), entry->captionFont(), entry->captionRect(),
                             flags, entry->rect()});
            texts.push_back({where + " (pressed)", entry->text(), entry->captionFont(),
                             entry->captionRect().translated(1, 1), flags, entry->rect()});
        } else if (auto* menu = qobject_cast<MenuView*>(control)) {
            // What the menu draws itself: its title, the way out, the rows'
            // headings and values.
            for (const MenuView::Text& text : menu->drawnTexts())
                texts.push_back({where, text.text, text.font, text.box, text.flags, text.box});
        } else if (auto* graphic = qobject_cast<GraphicButton*>(control)) {
            // Drawn on its face, a pixel down and right while pressed.
            const int flags = Qt::AlignCenter | Qt::TextSingleLine;
            texts.push_back(
                {where, graphic->text(), graphic->font(), graphic->rect(), flags, graphic->rect()});
            texts.push_back({where + " (pressed)", graphic->text(), graphic->font(),
                             graphic->rect().translated(1, 1), flags, graphic->rect()});
        } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
            QStyleOptionButton style;
            style.initFrom(option);
            style.text = option->text();
            const QRect box =
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
            texts.push_back({where, option->text(), option->font(), box,
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                             box & option->rect()});
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QStyleOptionButton style;
            style.initFrom(button);
            style.text = button->text();
            const QRect box =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &style, button);
            texts.push_back({where, button->text(), button->font(), box,
                             Qt::AlignCenter | Qt::TextShowMnemonic, box});
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QStyleOptionFrame style;
            style.initFrom(edit);
            style.rect = edit->rect();
            style.lineWidth = edit->hasFrame() ? 1 : 0;
            // The style's contents, less the edit's own two pixels a side.
            const QRect box = edit->style()
                                  ->subElementRect(QStyle::SE_LineEditContents, &style, edit)
                                  .adjusted(2, 0, -2, 0);
            texts.push_back(
                {where, edit->text(), edit->font(), box, Qt::AlignLeft | Qt::AlignVCenter, box});
        } else if (qobject_cast<PictureButton*>(control) || qobject_cast<QScrollBar*>(control) ||
                   qobject_cast<FocusRing*>(control) ||
                   QByteArray(control->metaObject()->className()) == "QWidget" ||
                   QByteArray(control->metaObject()->className()) == "QFrame" ||
                   QByteArray(control->metaObject()->className()) == "lumieno::SurfaceView" ||
                   QByteArray(control->metaObject()->className()) == "lumieno::MessageTextView" ||
                   QByteArray(control->metaObject()->className()) == "lumieno::BacklogView") {
            // Pictures, frames and the text box: no fixed text. (The backlog
            // draws its heading in a row as wide as the window.)
        } else {
            ADD_FAILURE() << "a control this test does not know: " << where.toStdString();
        }
    }
    return texts;
}

// The scales of the windows: the steps of Ctrl and + and the full-screen
// factors of 1366 x 768, 1280 x 800, 1920 x 1080, 2560 x 1440 and 3840 x 2160.
const qreal kScales[] = {1.0,         1.25,        1.5,          2.0,          3.0,         4.0,
                         768.0 / 521, 800.0 / 521, 1080.0 / 521, 1440.0 / 521, 2160.0 / 521};

// The windows of the program, each with every fixed text it can show.
class TextFitTest : public ::testing::Test
{
protected:
    ~TextFitTest() override { display_scale::setScale(1); }

    // Measures every text of a window, or of one control, at one scale; a
    // failure names it.
    void measure(QWidget& root, qreal scale, const QString& state = QString())
    {
        const std::vector<FixedText> texts = textsOf(root);
        for (const FixedText& text : texts) {
            ++m_measured;
            const QString cut = cutOf(text, scale);
            EXPECT_TRUE(cut.isEmpty())
                << (text.where + (state.isEmpty() ? QString() : " (" + state + ")")).toStdString()
                << ": \"" << text.text.toStdString() << "\" in "
                << QFontInfo(text.font).family().toStdString() << " "
                << QFontInfo(text.font).pixelSize() << " px, stretch " << text.font.stretch()
                << ", box " << text.box.width() << "x" << text.box.height() << ", at scale "
                << scale << ": cut by " << cut.toStdString();
        }
    }

    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    int m_measured = 0;
};

TEST_F(TextFitTest, EveryFixedTextOfEveryWindowFitsItsBoxAtEveryScale)
{
    ResetGameState(fixture.state());
    // The fonts the package depends on are the ones the test measures with.
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("IPAPGothic"))).family(), "IPAPGothic");
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("IPAGothic"))).family(), "IPAGothic");
    for (const qreal scale : kScales) {
        display_scale::setScale(scale);
        SCOPED_TRACE(scale);
        {
            TitleScreen title(context);
            measure(title, scale);
        }
        {
            ProfilePage profile(fixture.host());
            measure(profile, scale);
        }
        {
            fixture.store().writeSetting(kApplication, kSection, kKeyChapter, QStringLiteral("5"));
            ChapterSelect select(context);
            select.load();
            measure(select, scale);
        }
        {
            NameEntryDialog name(context);
            name.Label4().setText(QStringLiteral("彼の名前を入力してください"));
            for (const QString& typed :
                 {QStringLiteral("レヴィアタン"), QStringLiteral("ルシファー")}) {
                name.Text1().setText(typed);
                measure(name, scale, typed);
            }
        }
        {
            SettingsDialog settings(context);
            settings.load();
            measure(settings, scale);
            // The help texts and the samples of the lower area.
            const auto point = [](QWidget& option) {
                QMouseEvent move(QEvent::MouseMove, QPointF(option.rect().center()),
                                 option.mapToGlobal(QPointF(option.rect().center())), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&option, &move);
            };
            for (int index = 0; index < 2; ++index) {
                point(settings.Option2(index));
                measure(settings.Label4(), scale, "mode help " + QString::number(index));
                point(settings.Option3(index));
                measure(settings.Label4(), scale, "sound help " + QString::number(index));
            }
            settings.Option1(3).click();
            measure(settings.Label4(), scale, "fastest");
            settings.Option1(0).click();
            fixture.host().runFor(5000);
            measure(settings.Label4(), scale, "sample");
            for (int interval = 1; interval <= 10; ++interval) {
                settings.VScroll1().setValue(interval);
                measure(settings.lbl_Interval(), scale, "interval " + QString::number(interval));
            }
            settings.unload();
        }
        {
            // The widest values the menu shows beside its headings.
            writeVoiceRate(fixture.store(), -kVoiceSettingLimit);
            writeVoiceVolume(fixture.store(), -kVoiceSettingLimit);
            GameWindow game(context);
            measure(game, scale);
            // The reader's menu, with every entry it shows in the game window.
            ASSERT_TRUE(game.reader().openMenu());
            measure(game.reader().menu().view(), scale, "the reader's menu");
            game.reader().menu().close();
            // The tag, with all it can say at once.
            game.reader().indicator().setSkipping(true);
            game.reader().indicator().setAutoAdvance(true);
            measure(game.reader().indicator(), scale, "skipping and automatic advance");
            // Every chapter title.
            for (qint16 chapter = 0; chapter <= 5; ++chapter) {
                fixture.state().CurrentChapter = chapter;
                fixture.writeScenario(chapter, {QStringLiteral("D"), QStringLiteral("8 1 ,x")});
                game.restart();
                fixture.host().runUntil([&] { return !game.lbl_Next().isHidden(); });
                measure(game.lbl_Chapter(), scale, game.lbl_Chapter().text());
            }
            game.unload();
        }
        // The question of going on, for the widest chapter name and a page
        // far into it.
        for (const qint16 chapter : {qint16(0), qint16(3), qint16(5)}) {
            ResumeDialog question(fixture.host(), chapter, 99999);
            measure(question, scale, ResumeDialog::question(chapter, 99999));
        }
        {
            MessageBox box(fixture.host(), TitleScreen::versionText(kVersion),
                           QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            box.adjustSize();
            measure(box, scale);
        }
    }
    EXPECT_GT(m_measured, 0);
}

} // namespace
} // namespace lumieno::testing
