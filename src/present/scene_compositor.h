#pragma once

#include "cast_set.h"
#include "platform/display/surface.h"
#include "platform/host/result.h"

#include <QString>
#include <array>
#include <memory>

namespace lumieno {

struct GameState;
class MessageWindow;

// The 600 x 400 scene of the game window and its off-screen surfaces: main (what
// the player sees), back (the background), work (composition), view (the event
// picture) and chara(0) to chara(22) (the cast set's sprites).
//
// Each operation refreshes main once. An operation that fails says in Japanese
// what is wrong (naming the file or the code) and leaves the scene as it was.
class SceneCompositor
{
public:
    static constexpr int kCharaSlots = 23;

    SceneCompositor(GameState& state, MessageWindow& messages, QString programFolder);
    ~SceneCompositor();

    Status ShowBackground(qint16 n);
    Status ShowEventPicture(qint16 n);
    Status PlaceSprite(int column, qint16 code);
    void ClearScreen();
    // Loads the pictures of the good codes into their slots in order, then
    // fails on the element at fault, if any.
    Status LoadCastSet(const CastList& list);
    Status LoadCastSet(const QString& list) { return LoadCastSet(parseCastList(list)); }

    // While deferred, placing a sprite only notes what it would draw; the
    // notes are drawn, exactly as placing would have drawn them, before any
    // other operation draws on the scene and when deferring ends. Reading
    // to a line defers them: a column may be drawn over thousands of times
    // before anyone looks at the scene.
    void setSpritesDeferred(bool deferred);

    Surface& main() { return m_main; }
    Surface& back() { return m_back; }
    Surface& work() { return m_work; }
    Surface& view() { return m_view; }
    // The slot with its sprite's pixels made, if a cast set left them packed.
    Surface& chara(int slot);
    // Whether a slot holds its sprite as the file it was loaded from, its
    // pixels not yet made.
    bool spritePacked(int slot) const { return !m_packed[static_cast<size_t>(slot)].file.isNull(); }

private:
    // Loads img/<name> to replace the picture of a surface, within what the
    // pictures held at once may take; a failure names "img/<name>".
    // A loaded picture's file is handed over in file, where given.
    Result<Picture> loadGamePicture(const QString& name, qint64 replacingBytes,
                                    QByteArray* file = nullptr) const;
    qint64 heldPictureBytes() const;
    qint64 spriteBytes(int slot) const;
    // Makes the pixels of a sprite a cast set left packed.
    Status unpackSprite(int slot);
    void refreshMain() { m_main.refresh(); }
    // A sprite as placing it draws it: the column back to the bare
    // background, then the picture, if any, laid on it.
    struct SpriteDraw
    {
        bool noted = false;
        Picture picture;
        bool mirrored = false;
    };
    void drawSprite(int column, const SpriteDraw& sprite);
    void drawDeferredSprites();

    GameState& m_state;
    MessageWindow& m_messages;
    QString m_folder;
    Surface m_main;
    Surface m_back;
    Surface m_work;
    Surface m_view;
    std::array<std::unique_ptr<Surface>, kCharaSlots> m_chara;
    // A cast set names every sprite its scenes show, many of them pages
    // before they first show, if at all: each is checked to decode when the
    // set is loaded and kept as its file until a placing needs its pixels.
    struct PackedSprite
    {
        QByteArray file;
        QString name;        // img/<name>, for a failure
        qint64 pixelBytes{}; // what its pixels take, counted as held
    };
    std::array<PackedSprite, kCharaSlots> m_packed;
    bool m_deferSprites = false;
    std::array<SpriteDraw, 3> m_deferred; // by column
};

} // namespace lumieno
