#pragma once

#include "platform/surface.h"

#include <QString>
#include <array>
#include <memory>

namespace lumieno {

struct GameState;
class MessageWindow;

// The sprite picture's file name for a code: a prefix by range ("ak" below 40,
// "ib" 40-99, "nor" 100-199, "te" 200-299, "yu" 300-399, "vas" 400-499, "wi" 500
// and above) and the code less the range's start, at least two digits.
QString CastFileName(qint16 code);
// The first slot 0..CastCount holding the code, or CastCount + 1.
qint16 FindCastSlot(const GameState& state, qint16 code);

// The 600 x 400 scene of the game window and its off-screen surfaces: main (what
// the player sees), back (the background), work (composition), view (the event
// picture) and chara(0) to chara(22) (the cast set's sprites).
//
// Each operation refreshes main once. The operations that can fail return a
// Japanese message saying what is wrong (naming the file or the code); an empty
// string means success.
class SceneCompositor
{
public:
    static constexpr int kCharaSlots = 23;

    SceneCompositor(GameState& state, MessageWindow& messages, QString programFolder);
    ~SceneCompositor();

    [[nodiscard]] QString ShowBackground(qint16 n);
    [[nodiscard]] QString ShowEventPicture(qint16 n);
    [[nodiscard]] QString PlaceSprite(int column, qint16 code);
    void ClearScreen();
    [[nodiscard]] QString LoadCastSet(const QString& list);

    Surface& main() { return m_main; }
    Surface& back() { return m_back; }
    Surface& work() { return m_work; }
    Surface& view() { return m_view; }
    Surface& chara(int slot) { return *m_chara[static_cast<size_t>(slot)]; }

private:
    // Loads img/<name> to replace the picture of a surface, within what the
    // pictures held at once may take; on failure returns the reason naming
    // "img/<name>".
    QString loadGamePicture(const QString& name, Picture& picture, const Surface& replacing) const;
    qint64 heldPictureBytes() const;
    void refreshMain() { m_main.refresh(); }

    GameState& m_state;
    MessageWindow& m_messages;
    QString m_folder;
    Surface m_main;
    Surface m_back;
    Surface m_work;
    Surface m_view;
    std::array<std::unique_ptr<Surface>, kCharaSlots> m_chara;
};

} // namespace lumieno
