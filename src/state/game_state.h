#pragma once

#include <QRgb>
#include <QString>
#include <QtGlobal>
#include <array>

namespace lumieno {

class SettingsStore;

// The program-wide game variables, one instance for the life of the program.
// Numeric fields are 16-bit signed, as the stored values are.
struct GameState
{
    qint16 CurrentChapter = 0; // 0 prologue, 1 to 4 chapters, 5 epilogue
    QString CharaName;         // replaces "＠" in message lines
    qint16 MessageSpeed = 0;   // 0 fast, 1 normal, 2 slow, 3 fastest
    qint16 MessageType = 0;    // 0 manual, 1 automatic advance
    qint16 MessageTimer = 0;   // automatic interval in seconds
    qint16 SoundUse = 0;       // 1 sound effects on
    qint16 ReplayMode = 0;     // 1 when play started from the chapter select
    std::array<qint16, 21> CastCodes{};
    qint16 CastCount = 0; // highest used index of CastCodes
    QRgb TransparentColor = 0;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// Where the game keeps its values in the settings store.
inline const QString kApplication = QStringLiteral("lumieno");
inline const QString kSection = QStringLiteral("setting");
inline const QString kKeyChapter = QStringLiteral("Chapter_no");
inline const QString kKeyName = QStringLiteral("Chara_nm");
inline const QString kKeySpeed = QStringLiteral("Message_speed");
inline const QString kKeyType = QStringLiteral("Message_type");
inline const QString kKeyTimer = QStringLiteral("Message_timer");
inline const QString kKeySound = QStringLiteral("Sound_use");

// The colour key of sprites and overlaid pictures, which the title screen's
// load puts into TransparentColor.
constexpr QRgb kColourKey = qRgb(255, 0, 128);

inline const QString kDefaultName = QStringLiteral("レヴィアタン");
constexpr qint16 kDefaultSpeed = 1;
constexpr qint16 kDefaultType = 0;
constexpr qint16 kDefaultTimer = 3;
constexpr qint16 kDefaultSound = 1;

// A new game: prologue, normal play, the default name and display settings.
// Writes nothing to the store.
void ResetGameState(GameState& state);
// Reads the name and the four display settings from the store. A stored value
// that is not a decimal integer from -32768 to 32767, or a speed outside 0 to
// 3, a mode other than 0 or 1, or an interval outside 1 to 10, gives that key's
// default; a name longer than kMaxNameLength characters is shortened to it.
// Never writes.
void LoadSettings(GameState& state, SettingsStore& store);
// Writes the name and the four display settings, in one write.
void SaveSettings(const GameState& state, SettingsStore& store);
// The end of a chapter: the progress "Chapter_no" and then what SaveSettings
// writes, all in one write, so that the store never holds the progress of one
// chapter with the settings of another.
void saveProgressAndSettings(const GameState& state, SettingsStore& store, qint16 chapter);

// The stored progress "Chapter_no": 0 when absent. A damaged value is taken as
// the nearest chapter 0 to 5 (text that is no number as 0).
qint16 readStoredProgress(SettingsStore& store);
void writeStoredProgress(SettingsStore& store, qint16 chapter);

// A flag of a section of the program's own beside the game's: 1 is on,
// anything else (absent, damaged, another number) off. Never writes.
bool readStoredFlag(SettingsStore& store, const QString& section, const QString& key);

} // namespace lumieno
