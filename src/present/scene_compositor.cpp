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
#include <utility>

namespace lumieno {

namespace {

constexpr QRect kScene = kSceneRect;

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

qint64 SceneCompositor::spriteBytes(int slot) const
{
    const PackedSprite& packed = m_packed[static_cast<size_t>(slot)];
    if (!packed.file.isNull())
        return packed.pixelBytes;
    return m_chara[static_cast<size_t>(slot)]->picture().image.sizeInBytes();
}

qint64 SceneCompositor::heldPictureBytes() const
{
    // A packed sprite counts as its pixels: they are made when it shows.
    qint64 bytes = m_back.picture().image.sizeInBytes() + m_view.picture().image.sizeInBytes();
    for (int slot = 0; slot < kCharaSlots; ++slot)
        bytes += spriteBytes(slot);
    return bytes;
}

Result<Picture> SceneCompositor::loadGamePicture(const QString& name, qint64 replacingBytes,
                                                 QByteArray* file) const
{
    const GameFile found = findGameFile(m_folder, {QStringLiteral("img"), name});
    const QString& path = found.path;
    const QString relative = QStringLiteral("img/") + name;
    Result<QByteArray> read = readPictureFile(path, kMaxScenePictureBytes);
    if (!read) {
        Failure failed = namingGameFile(read.failure(), path, relative);
        if (!found.unlisted.isEmpty())
            failed.message += u'\n' + unlistedFolderText(found.unlisted);
        return failed;
    }
    Result<Picture> loaded = decodePicture(read.value(), path, kMaxScenePictureBytes);
    if (!loaded)
        return namingGameFile(loaded.failure(), path, relative);
    // The picture it replaces is let go once the new one is in.
    const qint64 room = kScenePictureBudgetBytes - heldPictureBytes() + replacingBytes;
    if (loaded->image.sizeInBytes() > room)
        return failure(Failure::Reason::TooLarge,
                       QStringLiteral("画像が多すぎるか大きすぎます（同時に使える画像は合計 "
                                      "%1 MB まで）: %2")
                           .arg(kScenePictureBudgetBytes >> 20)
                           .arg(relative));
    if (file)
        *file = std::move(read.value());
    return loaded;
}

Surface& SceneCompositor::chara(int slot)
{
    // Only a failure to make the pixels of bytes that decoded before (memory
    // running out) leaves the slot empty here.
    (void)unpackSprite(slot);
    return *m_chara[static_cast<size_t>(slot)];
}

Status SceneCompositor::unpackSprite(int slot)
{
    PackedSprite& packed = m_packed[static_cast<size_t>(slot)];
    if (packed.file.isNull())
        return {};
    const PackedSprite taken = std::exchange(packed, PackedSprite());
    const Result<Picture> picture = decodePicture(taken.file, taken.name, kMaxScenePictureBytes);
    if (!picture)
        return picture.failure();
    m_chara[static_cast<size_t>(slot)]->assignPicture(picture.value());
    return {};
}

Status SceneCompositor::ShowBackground(qint16 n)
{
    drawDeferredSprites();
    if (n == -1 || n == 0) {
        m_main.setBackgroundColor(n == -1 ? Qt::black : Qt::white);
        m_main.clear();
        refreshMain();
        return {};
    }
    // The picture is loaded before anything changes: a file that fails leaves
    // the scene and the background as they were.
    const Result<Picture> picture = loadGamePicture(QStringLiteral("back") + formatTwoDigits(n),
                                                    m_back.picture().image.sizeInBytes());
    if (!picture)
        return picture.failure();
    m_back.assignPicture(picture.value());
    copyWhole(m_back, m_main);
    refreshMain();
    return {};
}

Status SceneCompositor::ShowEventPicture(qint16 n)
{
    if (n == std::numeric_limits<qint16>::min())
        return unusableNumber(n);
    drawDeferredSprites();
    const bool overlay = n < 0;
    const int m = overlay ? -n : n;
    if (m == 0) {
        copyWhole(m_back, m_main);
        refreshMain();
        return {};
    }
    const Result<Picture> picture = loadGamePicture(QStringLiteral("pibent") + formatTwoDigits(m),
                                                    m_view.picture().image.sizeInBytes());
    if (!picture)
        return picture.failure();
    m_view.assignPicture(picture.value());
    if (!overlay) {
        copyWhole(m_view, m_main);
    } else {
        copyBlock(m_back, m_work, kScene);
        DrawTransparent(m_work, 0, 0, kSceneSize.width(), kSceneSize.height(), m_view.picture(),
                        m_state.TransparentColor);
        copyBlock(m_work, m_main, kScene);
    }
    refreshMain();
    return {};
}

Status SceneCompositor::PlaceSprite(int column, qint16 code)
{
    if (code == std::numeric_limits<qint16>::min())
        return unusableNumber(code);
    const bool mirrored = code < 0;
    const qint16 a = static_cast<qint16>(mirrored ? -code : code);
    SpriteDraw sprite{true, {}, mirrored};
    if (a > 0) {
        const int slot = FindCastSlot(m_state, a);
        // A slot past the surfaces (only after a cast set that was too long)
        // has no picture to draw.
        if (slot >= 0 && slot < kCharaSlots) {
            if (Status unpacked = unpackSprite(slot); !unpacked)
                return unpacked;
            sprite.picture = m_chara[static_cast<size_t>(slot)]->picture();
        }
    }
    if (m_deferSprites) {
        // The picture is the one of the slot now: a cast set loaded later
        // does not change what this placing draws.
        m_deferred[static_cast<size_t>(column)] = std::move(sprite);
        return {};
    }
    drawSprite(column, sprite);
    refreshMain();
    return {};
}

void SceneCompositor::drawSprite(int column, const SpriteDraw& sprite)
{
    const int x = kColumnWidth * column;
    // The other two columns keep what the player sees now; this one goes back
    // to the bare background before the sprite is laid on it.
    copyBlock(m_main, m_work, kScene);
    copyBlock(m_back, m_work, QRect(x, 0, kColumnWidth, kSceneSize.height()));
    if (!sprite.picture.isEmpty())
        DrawTransparent(m_work, x, 0, sprite.mirrored ? -kColumnWidth : kColumnWidth,
                        kSceneSize.height(), sprite.picture, m_state.TransparentColor);
    copyBlock(m_work, m_main, kScene);
}

void SceneCompositor::drawDeferredSprites()
{
    // Each column's last placing is all that shows of it: a placing draws
    // its whole column afresh, and the background it starts from has not
    // changed since (a new background draws these first).
    bool drew = false;
    for (size_t column = 0; column < m_deferred.size(); ++column) {
        if (!m_deferred[column].noted)
            continue;
        drawSprite(static_cast<int>(column), m_deferred[column]);
        m_deferred[column] = SpriteDraw();
        drew = true;
    }
    if (drew)
        refreshMain();
}

void SceneCompositor::setSpritesDeferred(bool deferred)
{
    if (!deferred)
        drawDeferredSprites();
    m_deferSprites = deferred;
}

void SceneCompositor::ClearScreen()
{
    drawDeferredSprites();
    m_main.setBackgroundColor(Qt::black);
    m_main.clear();
    refreshMain();
    m_messages.clear();
}

Status SceneCompositor::LoadCastSet(const CastList& list)
{
    m_state.CastCount = static_cast<qint16>(std::min<qsizetype>(list.count, 32767) - 1);
    for (qsizetype i = 0; i < list.codes.size(); ++i) {
        const qint16 code = list.codes[i];
        m_state.CastCodes[static_cast<size_t>(i)] = code;
        // A picture that fails to load leaves the slot as it was.
        const int slot = static_cast<int>(i);
        const QString name = CastFileName(code);
        QByteArray file;
        const Result<Picture> picture = loadGamePicture(name, spriteBytes(slot), &file);
        if (!picture)
            return picture.failure();
        m_chara[static_cast<size_t>(slot)]->clear();
        m_packed[static_cast<size_t>(slot)] = {std::move(file), QStringLiteral("img/") + name,
                                               picture->image.sizeInBytes()};
    }
    if (!list.ok())
        return castListFault(list);
    return {};
}

} // namespace lumieno
