#pragma once

#include "platform/display/surface.h"
#include "platform/display/surface_view.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/game_window.h"
#include "state/game_state.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

namespace lumieno {

inline void PrintTo(const GameState& s, std::ostream* os)
{
    *os << "chapter " << s.CurrentChapter << ", name " << s.CharaName.toStdString() << ", speed "
        << s.MessageSpeed << ", type " << s.MessageType << ", timer " << s.MessageTimer
        << ", sound " << s.SoundUse << ", replay " << s.ReplayMode << ", cast " << s.CastCount
        << ":";
    for (const qint16 code : s.CastCodes)
        *os << ' ' << code;
}

namespace testing {

// A picture filled with the colour key and a block of colour in it: a
// sprite, or an event picture laid over the background.
inline QImage keyedPicture(QSize size, QRect block, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kColourKey);
    QPainter(&image).fillRect(block, colour);
    return image;
}

// What the game window shows of a page and what the game holds there.
struct WindowView
{
    QImage scene;
    QImage text;
    QString name;
    bool balloonShown = false;
    int balloonX = 0;
    bool titleShown = false;
    QString title;
    bool nextShown = false;
    GameState state;
    // The whole window as it draws itself.
    QImage shown;
};

inline WindowView windowView(GameWindow& window, const GameState& state)
{
    QImage shown(window.size(), QImage::Format_RGB32);
    window.render(&shown);
    return {window.main().surface().image(),
            window.msg1().surface().image(),
            window.msg0().text(),
            !window.huki().isHidden(),
            window.huki().x(),
            !window.lbl_Chapter().isHidden(),
            window.lbl_Chapter().text(),
            !window.lbl_Next().isHidden(),
            state,
            shown};
}

// Every part of the two views alike, to the pixel.
inline void expectSameWindow(const WindowView& seen, const WindowView& expected)
{
    EXPECT_TRUE(seen.scene == expected.scene) << "the scene differs";
    EXPECT_TRUE(seen.text == expected.text) << "the text box differs";
    EXPECT_EQ(seen.name, expected.name);
    EXPECT_EQ(seen.balloonShown, expected.balloonShown);
    EXPECT_EQ(seen.balloonX, expected.balloonX);
    EXPECT_EQ(seen.titleShown, expected.titleShown);
    EXPECT_EQ(seen.title, expected.title);
    EXPECT_EQ(seen.nextShown, expected.nextShown);
    EXPECT_EQ(seen.state, expected.state);
    EXPECT_TRUE(seen.shown == expected.shown) << "the window draws differently";
}

} // namespace testing
} // namespace lumieno
