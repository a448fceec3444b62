/*
 * Draws the scene from numbered picture files: a background, an event picture in its place or over
 * it, and cast sprites in columns, all within one pixel budget. In direct drawing, loaded pictures
 * go into the back, view and sprite surfaces, overlays and sprites are composed on the work
 * surface, and the result is copied to the main one. From beginUnseen to endUnseen the same calls
 * check the files and note their effect in m_makeup, which draw() turns into pixels at the end, or
 * earlier when placings pile up. While m_made is held, both modes also note there what the scene
 * is made of, the form restore() takes.
 */
#include "scene_compositor.h"

#include "block_copy.h"
#include "draw_transparent.h"
#include "message_window.h"
#include "platform/display/picture_loader.h"
#include "platform/files/game_files.h"
#include "platform/text/elide.h"
#include "scene_geometry.h"
#include "state/game_state.h"
#include "two_digits.h"

#include <QDir>
#include <limits>
#include <map>
#include <utility>

namespace lumieno {

namespace {

constexpr QRect kScene = kSceneRect;

// Used for -32768, the one qint16 whose sign cannot be turned within the type. The sign of a
// number carries a meaning here (overlay or mirrored), so callers refuse it before negating.
Failure unusableNumber(int n)
{
    return failure(Failure::Reason::Invalid, QStringLiteral("番号 %1 は使えません").arg(n));
}

// What is wrong with a cast-set list, in the player's words.
Failure castListFault(const CastList& list)
{
    const QString& element = list.faultyElement;
    switch (list.fault) {
    case CastList::Fault::TooMany:
        return failure(
            Failure::Reason::Invalid,
            QStringLiteral("キャストは%1人までです（%2人指定）").arg(kCastSlots).arg(list.count));
    case CastList::Fault::NotANumber:
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("キャストの番号が数字ではありません: %1")
                           .arg(element.isEmpty() ? QStringLiteral("（空）") : elided(element)));
    case CastList::Fault::OutOfRange:
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("キャストの番号が範囲外です: %1").arg(elided(element)));
    // Unusable has no text of its own: it leaves the switch and is reported as the number -32768.
    // None ends there too, so callers ask only after list.ok() has said no.
    case CastList::Fault::Unusable:
    case CastList::Fault::None:
        break;
    }
    return unusableNumber(std::numeric_limits<qint16>::min());
}

// A failure on a picture file, naming it as the game folder knows it
// (img/<name>), not by its full path.
Failure namingGameFile(Failure failed, const QString& path, const QString& relative)
{
    // The message may hold the path with forward slashes or with the platform's own separators, so
    // both spellings are replaced. If neither was in it, the relative name is added at the end,
    // and the player learns which file failed in every case.
    failed.message.replace(path, relative);
    failed.message.replace(QDir::toNativeSeparators(path), relative);
    if (!failed.message.contains(relative))
        failed.message += QStringLiteral(": ") + relative;
    return failed;
}

} // namespace

SceneCompositor::SceneCompositor(GameState& state, MessageWindow& messages, QString programFolder)
    : m_state(state), m_messages(messages), m_folder(std::move(programFolder)),
      m_main(kSceneSize, Qt::black), m_back(kSceneSize, Qt::black), m_work(kSceneSize, Qt::black),
      m_view(kSceneSize, Qt::white)
{
    for (auto& slot : m_chara)
        slot = std::make_unique<Surface>(kSpriteSize, Qt::white);
}

SceneCompositor::~SceneCompositor() = default;

// Like viewBytes and spriteBytes, this gives what the next picture of its kind would replace. A
// picture noted unseen comes first, because it will take the surface's place when the makeup is
// drawn; without one, the surface's own picture counts.
qint64 SceneCompositor::backBytes() const
{
    if (m_makeup && m_makeup->back())
        return m_makeup->back()->pixelBytes;
    return m_back.picture().image.sizeInBytes();
}

qint64 SceneCompositor::viewBytes() const
{
    if (m_makeup && m_makeup->view())
        return m_makeup->view()->pixelBytes;
    return m_view.picture().image.sizeInBytes();
}

// The order matters: a sprite noted unseen will replace whatever the slot holds, and a packed
// sprite stands for the slot while its surface is cleared. Only a slot with neither is measured by
// its surface.
qint64 SceneCompositor::spriteBytes(int slot) const
{
    if (m_makeup && m_makeup->sprite(slot))
        return m_makeup->sprite(slot)->pixelBytes;
    const PackedSprite& packed = m_packed[static_cast<size_t>(slot)];
    if (!packed.file.isNull())
        return packed.pixelBytes;
    return m_chara[static_cast<size_t>(slot)]->picture().image.sizeInBytes();
}

qint64 SceneCompositor::heldPictureBytes() const
{
    // A packed sprite counts as its pixels: they are made when it shows. So
    // does a picture checked unseen.
    qint64 bytes = backBytes() + viewBytes();
    for (int slot = 0; slot < kCharaSlots; ++slot)
        bytes += spriteBytes(slot);
    return bytes;
}

// Finds, reads and decodes img/<name>. The path goes to found as soon as it is looked up, so it is
// set even when reading fails; file is filled only on success.
Result<Picture> SceneCompositor::loadGamePicture(const QString& name, QByteArray* file,
                                                 QString* found) const
{
    const GameFile gameFile = findGameFile(m_folder, {QStringLiteral("img"), name});
    const QString& path = gameFile.path;
    if (found)
        *found = path;
    const QString relative = QStringLiteral("img/") + name;
    Result<QByteArray> read = readPictureFile(path, kMaxScenePictureBytes);
    if (!read) {
        Failure failed = namingGameFile(read.failure(), path, relative);
        if (!gameFile.unlisted.isEmpty())
            failed.message += u'\n' + unlistedFolderText(gameFile.unlisted);
        return failed;
    }
    Result<Picture> loaded = decodePicture(read.value(), path, kMaxScenePictureBytes);
    if (!loaded)
        return namingGameFile(loaded.failure(), path, relative);
    // The bytes are moved out only now, since decoding above still needed them.
    if (file)
        *file = std::move(read.value());
    return loaded;
}

// The replaced picture is part of heldPictureBytes(), so its size is added back to the room. With
// a budget of 100, 90 held and 20 of those being replaced, the room is 100 - 90 + 20 = 30: a
// picture of 30 fits, one of 31 does not.
Status SceneCompositor::fitsBudget(qint64 pixelBytes, qint64 replacingBytes,
                                   const QString& name) const
{
    // The picture it replaces is let go once the new one is in.
    const qint64 room = kScenePictureBudgetBytes - heldPictureBytes() + replacingBytes;
    if (pixelBytes <= room)
        return {};
    // The shift by 20 turns bytes into the whole megabytes that the message names.
    return failure(Failure::Reason::TooLarge,
                   QStringLiteral("画像が多すぎるか大きすぎます（同時に使える画像は合計 "
                                  "%1 MB まで）: img/%2")
                       .arg(kScenePictureBudgetBytes >> 20)
                       .arg(name));
}

// The unseen counterpart of loading: the pixels are let go and only a note of path, size, kind and
// byte count stays. One name gives one shared note until endUnseen clears the cache, and Drawing
// relies on that: it tells pictures apart by the address of their note.
Result<ScenePictureRef> SceneCompositor::checkGamePicture(const QString& name,
                                                          qint64 replacingBytes)
{
    // The same name finds the same file while reading goes on unseen: it is
    // read and decoded the first time alone.
    auto checked = m_checked.constFind(name);
    // Failures are cached as well, so a missing file asked for again gives the same failure
    // without another read.
    if (checked == m_checked.constEnd()) {
        QString path;
        const Result<Picture> loaded = loadGamePicture(name, nullptr, &path);
        Result<ScenePictureRef> result =
            loaded ? Result<ScenePictureRef>(std::make_shared<const ScenePicture>(
                         ScenePicture{QStringLiteral("img/") + name, path, loaded->image.size(),
                                      loaded->kind, loaded->image.sizeInBytes()}))
                   : Result<ScenePictureRef>(loaded.failure());
        checked = m_checked.insert(name, std::move(result));
    }
    if (!checked.value())
        return checked.value().failure();
    // The budget is not part of the cached result. What is held, and what would be replaced,
    // differs from call to call, so a picture that fitted once may not fit the next time.
    if (Status fits = fitsBudget(checked.value().value()->pixelBytes, replacingBytes, name); !fits)
        return fits.failure();
    return checked.value();
}

Surface& SceneCompositor::chara(int slot)
{
    // Only a failure to make the pixels of bytes that decoded before (memory
    // running out) leaves the slot empty here.
    (void)unpackSprite(slot);
    return *m_chara[static_cast<size_t>(slot)];
}

// Turns a slot's kept file bytes into pixels on its surface. A null file marks a slot with nothing
// packed, so a second call does nothing and succeeds.
Status SceneCompositor::unpackSprite(int slot)
{
    PackedSprite& packed = m_packed[static_cast<size_t>(slot)];
    if (packed.file.isNull())
        return {};
    // The slot is emptied before decoding, so bytes that fail are not tried again: the failure is
    // returned once, and later calls find nothing packed.
    const PackedSprite taken = std::exchange(packed, PackedSprite());
    const Result<Picture> picture = decodePicture(taken.file, taken.name, kMaxScenePictureBytes);
    if (!picture)
        return picture.failure();
    m_chara[static_cast<size_t>(slot)]->assignPicture(picture.value());
    return {};
}

// Shows black for -1, white for 0, and otherwise the picture named after n. The two colours fill
// the visible scene alone: m_back keeps its picture, and a later sprite or bare background is
// still drawn from it.
Status SceneCompositor::ShowBackground(qint16 n)
{
    if (n == -1 || n == 0) {
        const QColor colour = n == -1 ? Qt::black : Qt::white;
        if (m_made)
            m_made->showColour(colour);
        if (m_makeup) {
            m_makeup->showColour(colour);
            return {};
        }
        m_main.setBackgroundColor(colour);
        m_main.clear();
        refreshMain();
        return {};
    }
    // The picture is loaded before anything changes: a file that fails leaves
    // the scene and the background as they were.
    const QString name = QStringLiteral("back") + formatTwoDigits(n);
    // In both modes m_made is told only after the file and the budget have passed, so a failed
    // call leaves the notes in step with the scene.
    if (m_makeup) {
        const Result<ScenePictureRef> checked = checkGamePicture(name, backBytes());
        if (!checked)
            return checked.failure();
        if (m_made)
            m_made->showBackground(checked.value());
        m_makeup->showBackground(checked.value());
        return {};
    }
    QString path;
    const Result<Picture> picture = loadGamePicture(name, nullptr, &path);
    if (!picture)
        return picture.failure();
    if (Status fits = fitsBudget(picture->image.sizeInBytes(), backBytes(), name); !fits)
        return fits;
    if (m_made)
        m_made->showBackground(noteOf(name, path, picture.value()));
    m_back.assignPicture(picture.value());
    copyWhole(m_back, m_main);
    refreshMain();
    return {};
}

// The sign chooses how the picture is shown: 7 shows event picture 7 in place of the scene, -7
// lays the same picture over the background, its transparent colour left out. 0 goes back to the
// bare background.
Status SceneCompositor::ShowEventPicture(qint16 n)
{
    // -32768 would negate without trouble in the int below, but no qint16 is its positive
    // counterpart, so it is refused as in PlaceSprite.
    if (n == std::numeric_limits<qint16>::min())
        return unusableNumber(n);
    const bool overlay = n < 0;
    const int m = overlay ? -n : n;
    if (m == 0) {
        if (m_made)
            m_made->showBareBackground();
        if (m_makeup) {
            m_makeup->showBareBackground();
            return {};
        }
        copyWhole(m_back, m_main);
        refreshMain();
        return {};
    }
    const QString name = QStringLiteral("pibent") + formatTwoDigits(m);
    if (m_makeup) {
        const Result<ScenePictureRef> checked = checkGamePicture(name, viewBytes());
        if (!checked)
            return checked.failure();
        if (m_made)
            m_made->showEventPicture(checked.value(), overlay);
        m_makeup->showEventPicture(checked.value(), overlay);
        return {};
    }
    QString path;
    const Result<Picture> picture = loadGamePicture(name, nullptr, &path);
    if (!picture)
        return picture.failure();
    if (Status fits = fitsBudget(picture->image.sizeInBytes(), viewBytes(), name); !fits)
        return fits;
    if (m_made)
        m_made->showEventPicture(noteOf(name, path, picture.value()), overlay);
    m_view.assignPicture(picture.value());
    if (!overlay) {
        copyWhole(m_view, m_main);
    } else {
        // The overlay starts from m_back, not from the visible scene, so sprites and event
        // pictures shown before are gone. It is composed on m_work and reaches m_main in one copy.
        copyBlock(m_back, m_work, kScene);
        DrawTransparent(m_work, 0, 0, kSceneSize.width(), kSceneSize.height(), m_view.picture(),
                        m_state.TransparentColor);
        copyBlock(m_work, m_main, kScene);
    }
    refreshMain();
    return {};
}

// Lays a cast member's sprite in a column: 12 draws the sprite of the slot that holds code 12, -12
// draws it mirrored. With code 0, or a code no slot holds, the picture stays empty and the column
// just goes back to the background.
Status SceneCompositor::PlaceSprite(int column, qint16 code)
{
    if (code == std::numeric_limits<qint16>::min())
        return unusableNumber(code);
    // The sign is turned in int and cast back to qint16, which fits because -32768 was refused
    // above.
    const bool mirrored = code < 0;
    const qint16 a = static_cast<qint16>(mirrored ? -code : code);
    SceneMakeup::Placing placing{column, nullptr, {}, mirrored, 0};
    const int slot = a > 0 ? FindCastSlot(m_state, a) : -1;
    if (a > 0) {
        // A slot past the surfaces (only after a cast set that was too long)
        // has no picture to draw.
        if (slot >= 0 && slot < kCharaSlots) {
            if (m_makeup && m_makeup->sprite(slot)) {
                // The picture is the one of the slot now: a cast set loaded
                // later does not change what this placing draws.
                placing.file = m_makeup->sprite(slot);
            } else {
                // Unpacking comes before anything is noted or drawn, so a sprite that fails leaves
                // the scene and both makeups alone. While unseen, this branch serves slots loaded
                // before beginUnseen: the placing then carries the picture itself instead of a
                // file note.
                if (Status unpacked = unpackSprite(slot); !unpacked)
                    return unpacked;
                placing.picture = m_chara[static_cast<size_t>(slot)]->picture();
            }
        }
    }
    notePlacing(column, slot, mirrored);
    if (m_makeup) {
        m_makeup->place(std::move(placing));
        // Sprites that reach beyond their columns pile up only so far.
        if (m_makeup->placings() > kMaxUnseenPlacings) {
            // The notes so far are drawn and an empty makeup takes their place. m_makeup itself
            // stays set, so the calls that follow are still unseen and build on the surfaces just
            // drawn.
            const SceneMakeup made = std::exchange(*m_makeup, SceneMakeup());
            return draw(made);
        }
        return {};
    }
    // The other two columns keep what the player sees now; this one goes back
    // to the bare background before the sprite is laid on it.
    copyBlock(m_main, m_work, kScene);
    drawSprite(m_work, m_back, column, placing.picture, mirrored);
    copyBlock(m_work, m_main, kScene);
    refreshMain();
    return {};
}

// Resets the column to the background, then lays the sprite on it. Column 0 starts at x = 0 and
// column 2 at twice kColumnWidth; a mirrored sprite keeps that x and passes a negative width. An
// empty picture leaves the bare column.
void SceneCompositor::drawSprite(Surface& on, const Surface& back, int column,
                                 const Picture& picture, bool mirrored) const
{
    const int x = kColumnWidth * column;
    copyBlock(back, on, QRect(x, 0, kColumnWidth, kSceneSize.height()));
    if (!picture.isEmpty())
        DrawTransparent(on, x, 0, mirrored ? -kColumnWidth : kColumnWidth, kSceneSize.height(),
                        picture, m_state.TransparentColor);
}

ScenePictureRef SceneCompositor::noteOf(const QString& name, const QString& path,
                                        const Picture& picture)
{
    return std::make_shared<const ScenePicture>(ScenePicture{QStringLiteral("img/") + name, path,
                                                             picture.image.size(), picture.kind,
                                                             picture.image.sizeInBytes()});
}

// Notes the sprite as m_made knows it for the slot, which is a file note and not pixels. Called in
// both modes, before the placing is drawn or put into m_makeup.
void SceneCompositor::notePlacing(int column, int slot, bool mirrored)
{
    if (!m_made)
        return;
    // A slot that holds no picture (never loaded, or past the surfaces)
    // leaves the column bare.
    ScenePictureRef sprite =
        slot >= 0 && slot < kCharaSlots ? m_made->sprite(slot) : ScenePictureRef();
    m_made->place({column, std::move(sprite), {}, mirrored, 0});
    // Past this many, what the scene is made of is no longer kept.
    if (m_made->placings() > kMaxUnseenPlacings)
        m_made.reset();
}

// The scene turns black, at once or in the notes, while m_back and the sprite slots keep their
// pictures. The message window is cleared at once even while the scene is unseen.
void SceneCompositor::ClearScreen()
{
    if (m_made)
        m_made->showColour(Qt::black);
    if (m_makeup) {
        m_makeup->showColour(Qt::black);
    } else {
        m_main.setBackgroundColor(Qt::black);
        m_main.clear();
        refreshMain();
    }
    m_messages.clear();
}

// Loads the listed sprites into slots 0, 1, 2 and so on, stopping at the first failure; slots
// filled before it stay filled. A fault in the list itself is reported last, after the codes that
// could be read have been loaded.
Status SceneCompositor::LoadCastSet(const CastList& list)
{
    // CastCount holds the count less one: a list of 3 gives 2. Capping at 32767 first keeps a huge
    // count within qint16, where it gives 32766.
    m_state.CastCount = static_cast<qint16>(std::min<qsizetype>(list.count, 32767) - 1);
    for (qsizetype i = 0; i < list.codes.size(); ++i) {
        const qint16 code = list.codes[i];
        // The code is stored before its picture is loaded, so FindCastSlot works from the new list
        // even when the picture fails.
        m_state.CastCodes[static_cast<size_t>(i)] = code;
        // A picture that fails to load leaves the slot as it was.
        const int slot = static_cast<int>(i);
        const QString name = CastFileName(code);
        if (m_makeup) {
            const Result<ScenePictureRef> checked = checkGamePicture(name, spriteBytes(slot));
            if (!checked)
                return checked.failure();
            if (m_made)
                m_made->loadSprite(slot, checked.value());
            m_makeup->loadSprite(slot, checked.value());
            continue;
        }
        QByteArray file;
        QString path;
        const Result<Picture> picture = loadGamePicture(name, &file, &path);
        if (!picture)
            return picture.failure();
        if (Status fits = fitsBudget(picture->image.sizeInBytes(), spriteBytes(slot), name); !fits)
            return fits;
        if (m_made)
            m_made->loadSprite(slot, noteOf(name, path, picture.value()));
        // The decoded picture has served to prove the file and measure its pixels. The surface is
        // cleared and only the file's bytes are kept; unpackSprite decodes them when the sprite is
        // first needed.
        m_chara[static_cast<size_t>(slot)]->clear();
        m_packed[static_cast<size_t>(slot)] = {std::move(file), QStringLiteral("img/") + name,
                                               picture->image.sizeInBytes()};
    }
    if (!list.ok())
        return castListFault(list);
    return {};
}

// m_made is replaced only once the drawing has succeeded, so after a failure it still describes
// the scene on screen.
Status SceneCompositor::restore(const SceneMakeup& made)
{
    if (Status drawn = draw(made); !drawn)
        return drawn;
    m_made = made;
    return {};
}

// Calling this again while already unseen keeps the notes gathered so far.
void SceneCompositor::beginUnseen()
{
    if (!m_makeup)
        m_makeup.emplace();
}

Status SceneCompositor::endUnseen()
{
    if (!m_makeup)
        return {};
    // The makeup is moved out and m_makeup reset before drawing, so calls draw directly again even
    // if draw() fails. Clearing m_checked makes the next unseen stretch read its files afresh.
    const SceneMakeup makeup = std::move(*m_makeup);
    m_makeup.reset();
    m_checked.clear();
    return draw(makeup);
}

// The pictures a makeup leaves in the scene, each file read once and decoded
// once for all the places it shows in (a sprite kept in its slot is only
// read), and the background and event picture surfaces its compositions
// were made from.
class SceneCompositor::Drawing
{
public:
    // Must be made before draw() changes a surface, since it takes the main, back and view
    // surfaces as they stand. The makeup is held by reference and has to outlive this object.
    Drawing(const SceneCompositor& scene, const SceneMakeup& makeup)
        : m_scene(scene), m_makeup(makeup), m_keptMain(scene.m_main), m_keptBack(scene.m_back),
          m_keptView(scene.m_view)
    {
    }

    Status read(const ScenePictureRef& picture)
    {
        if (!picture)
            return {};
        Taken& taken = m_taken[picture.get()];
        // A file already taken is not read again, whether it was wanted as a sprite, a background
        // or part of a composition.
        if (!taken.file.isNull())
            return {};
        Result<QByteArray> read = readPictureFile(picture->path, kMaxScenePictureBytes);
        if (!read)
            return namingGameFile(read.failure(), picture->path, picture->name);
        taken.file = std::move(read.value());
        return {};
    }
    Status decode(const ScenePictureRef& picture)
    {
        // A null note succeeds and stops here, so no entry is made for it. Otherwise decode()
        // reads the file itself if read() was not called before.
        if (Status file = read(picture); !file || !picture)
            return file;
        Taken& taken = m_taken[picture.get()];
        if (!taken.picture.isEmpty())
            return {};
        Result<Picture> decoded = decodePicture(taken.file, picture->path, kMaxScenePictureBytes);
        if (!decoded)
            return namingGameFile(decoded.failure(), picture->path, picture->name);
        taken.picture = std::move(decoded.value());
        return {};
    }
    Status decode(const SceneMakeup::Composition& composition)
    {
        for (const ScenePictureRef& picture : {composition.back, composition.view}) {
            if (Status decoded = decode(picture); !decoded)
                return decoded;
        }
        for (const SceneMakeup::Placing& placing : composition.placings) {
            // A placing without a file note carries its own picture, so there is nothing to decode
            // for it.
            if (Status decoded = decode(placing.file); !decoded)
                return decoded;
        }
        return {};
    }

    const Picture& picture(const ScenePicture& picture) const
    {
        // The picture must have been through decode() and, for file() below, through read(): at()
        // throws for a note that was never taken.
        return m_taken.at(&picture).picture;
    }
    const QByteArray& file(const ScenePicture& picture) const { return m_taken.at(&picture).file; }

    // The visible scene as it was before it is drawn.
    const Surface& keptMain() const { return m_keptMain; }
    // The background surface with the picture (the scene's own, once drawn,
    // for the one left in it), or as it was.
    const Surface& back(const ScenePictureRef& picture)
    {
        // For the background that stays in the scene this gives m_back itself, which is right only
        // after draw() has assigned it. A null note gives the surface as it was before, and any
        // other picture gets a surface of its own.
        return picture && picture == m_makeup.back() ? m_scene.m_back
                                                     : surface(picture, m_keptBack);
    }
    const Surface& view(const ScenePictureRef& picture)
    {
        return picture && picture == m_makeup.view() ? m_scene.m_view
                                                     : surface(picture, m_keptView);
    }

private:
    struct Taken
    {
        QByteArray file;
        Picture picture;
        std::optional<Surface> surface;
    };

    const Surface& surface(const ScenePictureRef& picture, const Surface& kept)
    {
        if (!picture)
            return kept;
        Taken& taken = m_taken.at(picture.get());
        // Made on first use with the size, background colour and pixel ratio of the kept surface,
        // so copying from it works as it would have from the scene's own.
        if (!taken.surface) {
            taken.surface.emplace(kept.size(), kept.backgroundColor(), kept.devicePixelRatio());
            taken.surface->assignPicture(taken.picture);
        }
        return *taken.surface;
    }

    const SceneCompositor& m_scene;
    const SceneMakeup& m_makeup;
    const Surface m_keptMain;
    const Surface m_keptBack;
    const Surface m_keptView;
    std::map<const ScenePicture*, Taken> m_taken;
};

// Works in two halves: first every file is read and decoded, where it may fail and return, then
// the surfaces are changed, where nothing returns a failure. A new step that can fail belongs in
// the first half.
Status SceneCompositor::draw(const SceneMakeup& makeup)
{
    // Every picture is read before anything changes: a file that fails
    // leaves the scene as it was.
    Drawing drawing(*this, makeup);
    const std::optional<SceneMakeup::Composition> work = makeup.work();
    for (const ScenePictureRef& picture : {makeup.back(), makeup.view()}) {
        if (Status decoded = drawing.decode(picture); !decoded)
            return decoded;
    }
    for (int slot = 0; slot < kCharaSlots; ++slot) {
        // Sprites left in slots are read but not decoded, because they go into the slots packed.
        // Those a composition shows are decoded with it below.
        if (Status read = drawing.read(makeup.sprite(slot)); !read)
            return read;
    }
    if (work) {
        if (Status decoded = drawing.decode(*work); !decoded)
            return decoded;
    }
    if (Status decoded = drawing.decode(makeup.main()); !decoded)
        return decoded;

    if (makeup.back())
        m_back.assignPicture(drawing.picture(*makeup.back()));
    if (makeup.view())
        m_view.assignPicture(drawing.picture(*makeup.view()));
    for (int slot = 0; slot < kCharaSlots; ++slot) {
        const ScenePictureRef& sprite = makeup.sprite(slot);
        // A slot the makeup did not load keeps its sprite, packed or not.
        if (!sprite)
            continue;
        m_chara[static_cast<size_t>(slot)]->clear();
        m_packed[static_cast<size_t>(slot)] = {drawing.file(*sprite), sprite->name,
                                               sprite->pixelBytes};
    }
    // The composing surface first: it may start from the scene as it was.
    if (work)
        compose(*work, m_work, drawing);
    // The background colour is set before composing, because a Cleared base fills m_main through
    // clear(), which takes no colour of its own.
    if (const std::optional<QColor> background = makeup.mainBackground())
        m_main.setBackgroundColor(*background);
    compose(makeup.main(), m_main, drawing);
    refreshMain();
    return {};
}

// Lays the base, then the placings in their order, for either m_work or m_main. The sources come
// from drawing, so back and view may be the old surfaces, the new ones or pictures shown only in
// passing.
void SceneCompositor::compose(const SceneMakeup::Composition& composition, Surface& on,
                              Drawing& drawing)
{
    const bool isMain = &on == &m_main;
    const Surface& back = drawing.back(composition.back);
    switch (composition.base) {
    case SceneMakeup::Composition::Base::Kept:
        // m_main already holds the kept scene; only the work surface has to be given it.
        if (!isMain)
            copyBlock(drawing.keptMain(), on, kScene);
        break;
    case SceneMakeup::Composition::Base::Cleared:
        if (isMain)
            m_main.clear();
        else
            on.image().fill(composition.colour);
        break;
    case SceneMakeup::Composition::Base::Back:
        if (isMain)
            copyWhole(back, m_main);
        else
            copyBlock(back, on, kScene);
        break;
    case SceneMakeup::Composition::Base::View:
        if (isMain)
            copyWhole(drawing.view(composition.view), m_main);
        else
            copyBlock(drawing.view(composition.view), on, kScene);
        break;
    case SceneMakeup::Composition::Base::Overlay:
        // The same steps as an overlay in ShowEventPicture, so a scene drawn from notes matches
        // one drawn directly.
        copyBlock(back, on, kScene);
        DrawTransparent(on, 0, 0, kSceneSize.width(), kSceneSize.height(),
                        drawing.view(composition.view).picture(), m_state.TransparentColor);
        break;
    }
    // Order counts: each placing first resets its column to the background, so a later one in the
    // same column replaces the earlier.
    for (const SceneMakeup::Placing& placing : composition.placings)
        drawSprite(on, back, placing.column,
                   placing.file ? drawing.picture(*placing.file) : placing.picture,
                   placing.mirrored);
}

} // namespace lumieno
