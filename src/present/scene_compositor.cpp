#include "scene_compositor.h"

#include "block_copy.h"
#include "draw_transparent.h"
#include "message_window.h"
#include "platform/elide.h"
#include "platform/game_files.h"
#include "platform/picture_loader.h"
#include "scene_geometry.h"
#include "state/game_state.h"
#include "two_digits.h"

#include <QDir>
#include <limits>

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

qint64 SceneCompositor::heldPictureBytes() const
{
    qint64 bytes = m_back.picture().image.sizeInBytes() + m_view.picture().image.sizeInBytes();
    for (const auto& slot : m_chara)
        bytes += slot->picture().image.sizeInBytes();
    return bytes;
}

Result<Picture> SceneCompositor::loadGamePicture(const QString& name,
                                                 const Surface& replacing) const
{
    const QString path = findGameFile(m_folder, {QStringLiteral("img"), name}).path;
    // The message names the file as the game folder knows it, not the full path.
    const QString relative = QStringLiteral("img/") + name;
    Result<Picture> loaded = loadPictureFile(path, kMaxScenePictureBytes);
    if (loaded) {
        // The picture it replaces is let go once the new one is in.
        const qint64 room =
            kScenePictureBudgetBytes - heldPictureBytes() + replacing.picture().image.sizeInBytes();
        if (loaded->image.sizeInBytes() > room)
            return failure(Failure::Reason::TooLarge,
                           QStringLiteral("画像が多すぎるか大きすぎます（同時に使える画像は合計 "
                                          "%1 MB まで）: %2")
                               .arg(kScenePictureBudgetBytes >> 20)
                               .arg(relative));
        return loaded;
    }
    Failure failed = loaded.failure();
    failed.message.replace(path, relative);
    failed.message.replace(QDir::toNativeSeparators(path), relative);
    if (!failed.message.contains(relative))
        failed.message += QStringLiteral(": ") + relative;
    return failed;
}

Status SceneCompositor::ShowBackground(qint16 n)
{
    if (n == -1 || n == 0) {
        m_main.setBackgroundColor(n == -1 ? Qt::black : Qt::white);
        m_main.clear();
        refreshMain();
        return {};
    }
    // The picture is loaded before anything changes: a file that fails leaves
    // the scene and the background as they were.
    const Result<Picture> picture =
        loadGamePicture(QStringLiteral("back") + formatTwoDigits(n), m_back);
    if (!picture)
        return picture.failure();
    m_back.assignPicture(picture.value());
    copyBlock(m_back, m_main, kScene);
    refreshMain();
    return {};
}

Status SceneCompositor::ShowEventPicture(qint16 n)
{
    if (n == std::numeric_limits<qint16>::min())
        return unusableNumber(n);
    const bool overlay = n < 0;
    const int m = overlay ? -n : n;
    if (m == 0) {
        copyBlock(m_back, m_main, kScene);
        refreshMain();
        return {};
    }
    const Result<Picture> picture =
        loadGamePicture(QStringLiteral("pibent") + formatTwoDigits(m), m_view);
    if (!picture)
        return picture.failure();
    m_view.assignPicture(picture.value());
    if (!overlay) {
        copyBlock(m_view, m_main, kScene);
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
    const int x = kColumnWidth * column;
    const bool mirrored = code < 0;
    const qint16 a = static_cast<qint16>(mirrored ? -code : code);

    // The other two columns keep what the player sees now; this one goes back
    // to the bare background before the sprite is laid on it.
    copyBlock(m_main, m_work, kScene);
    copyBlock(m_back, m_work, QRect(x, 0, kColumnWidth, kSceneSize.height()));
    if (a > 0) {
        const int slot = FindCastSlot(m_state, a);
        // A slot past the surfaces (only after a cast set that was too long)
        // has no picture to draw.
        if (slot >= 0 && slot < kCharaSlots)
            DrawTransparent(m_work, x, 0, mirrored ? -kColumnWidth : kColumnWidth,
                            kSceneSize.height(), chara(slot).picture(), m_state.TransparentColor);
    }
    copyBlock(m_work, m_main, kScene);
    refreshMain();
    return {};
}

void SceneCompositor::ClearScreen()
{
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
        // A picture that fails to load leaves the slot's surface as it was.
        Surface& slot = chara(static_cast<int>(i));
        const Result<Picture> picture = loadGamePicture(CastFileName(code), slot);
        if (!picture)
            return picture.failure();
        slot.assignPicture(picture.value());
    }
    if (!list.ok())
        return castListFault(list);
    return {};
}

} // namespace lumieno
