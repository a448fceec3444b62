#pragma once

#include "cast_set.h"
#include "platform/display/surface.h"
#include "platform/host/result.h"
#include "scene_geometry.h"
#include "scene_makeup.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>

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
    static constexpr int kCharaSlots = kSpriteSurfaces;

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

    // Unseen, the operations check every picture they load as they do when
    // seen, and fail alike, but draw nothing: they note what the scene is
    // made of (SceneMakeup), and a picture file named again is not read
    // again. Ending it draws the scene once, exactly as the operations would
    // have left it, every surface pixel for pixel, decoding only the pictures
    // that are left in it; that fails only on a file changed since it was
    // checked. Reading to a line reads unseen: a scene may be drawn over
    // thousands of times before anyone looks at it.
    void beginUnseen();
    Status endUnseen();
    bool isUnseen() const { return m_makeup.has_value(); }
    // While unseen, what the scene is made of so far.
    const SceneMakeup* makeup() const { return m_makeup ? &*m_makeup : nullptr; }
    // Draws what a scene is made of, as the operations that made it would
    // have, over the scene as it is now.
    Status draw(const SceneMakeup& makeup);

    // While unseen, the placings that may still show stay at most this many
    // (sprites wider than their column, mirrored, piling up beside it): more
    // are drawn at once.
    static constexpr size_t kMaxUnseenPlacings = 64;

    // What the scene is made of since the compositor was made, seen or
    // unseen: drawn on a compositor just made (restore), it leaves every
    // surface as this one's, pixel for pixel, decoding only the pictures it
    // shows. Nothing once more than kMaxUnseenPlacings placings showed at
    // once: from then on the scene is only its pixels.
    const SceneMakeup* made() const { return m_made ? &*m_made : nullptr; }
    // On a compositor just made: the scene as another's made() said, and
    // what it is made of goes on from there. Fails, leaving the scene as it
    // was, on a picture that no longer reads or decodes as it did.
    Status restore(const SceneMakeup& made);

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
    // A picture of the game folder, img/<name>: found, read and decoded, a
    // failure naming "img/<name>". The file read, and the path it was found
    // at, are handed over where asked.
    Result<Picture> loadGamePicture(const QString& name, QByteArray* file = nullptr,
                                    QString* found = nullptr) const;
    // Whether a picture of these bytes may come in for one that takes
    // replacingBytes, within what the pictures held at once may take.
    Status fitsBudget(qint64 pixelBytes, qint64 replacingBytes, const QString& name) const;
    // Loading while unseen: the picture checked as loading checks it, once
    // for each name, and within the budget.
    Result<ScenePictureRef> checkGamePicture(const QString& name, qint64 replacingBytes);
    qint64 heldPictureBytes() const;
    qint64 backBytes() const;
    qint64 viewBytes() const;
    qint64 spriteBytes(int slot) const;
    // What made() notes of a picture loaded to be seen.
    static ScenePictureRef noteOf(const QString& name, const QString& path, const Picture& picture);
    // A placing of the sprite in a slot, as made() notes it.
    void notePlacing(int column, int slot, bool mirrored);
    // Makes the pixels of a sprite a cast set left packed.
    Status unpackSprite(int slot);
    void refreshMain() { m_main.refresh(); }
    // A sprite as placing it draws it on a surface: the column back to the
    // bare background, then the picture, if any, laid on it.
    void drawSprite(Surface& on, const Surface& back, int column, const Picture& picture,
                    bool mirrored) const;
    // Composes a surface as a makeup says, with the pictures decoded for it.
    class Drawing;
    void compose(const SceneMakeup::Composition& composition, Surface& on, Drawing& drawing);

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
    // While unseen: what the scene is made of, and each picture checked, by
    // its name, or the failure it gave.
    std::optional<SceneMakeup> m_makeup;
    QHash<QString, Result<ScenePictureRef>> m_checked;
    std::optional<SceneMakeup> m_made{std::in_place};
};

} // namespace lumieno
