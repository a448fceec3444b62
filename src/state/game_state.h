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

// What a stored number may hold: the values the program's own windows set
// (low to high), and the one a new game starts with, which stands in for any
// other where a value is read. The one home of these ranges: reading the
// store, the reader's kept place, the settings dialog, the typing pace.
struct SettingRange
{
    qint16 low = 0;
    qint16 high = 0;
    qint16 byDefault = 0;

    constexpr bool holds(int value) const { return value >= low && value <= high; }
    constexpr qint16 orDefault(int value) const
    {
        return holds(value) ? static_cast<qint16>(value) : byDefault;
    }
    constexpr qint16 clamped(int value) const
    {
        return static_cast<qint16>(value < low ? low : value > high ? high : value);
    }
};

constexpr SettingRange kChapterRange{0, 5, 0}; // CurrentChapter, "Chapter_no"
constexpr SettingRange kSpeedRange{0, 3, 1};   // MessageSpeed: 3 the fastest
constexpr SettingRange kTypeRange{0, 1, 0};    // MessageType
constexpr SettingRange kTimerRange{1, 10, 3};  // MessageTimer: the settings dialog's 1 to 10 s
// SoundUse: any number is kept, as the store holds it; only 1 plays sounds,
// and the settings dialog shows any other non-zero value as "ON".
constexpr SettingRange kSoundRange{-32768, 32767, 1};
constexpr SettingRange kReplayRange{0, 1, 0}; // ReplayMode

inline const QString kDefaultName = QStringLiteral("レヴィアタン");
constexpr qint16 kDefaultSpeed = kSpeedRange.byDefault;
constexpr qint16 kDefaultType = kTypeRange.byDefault;
constexpr qint16 kDefaultTimer = kTimerRange.byDefault;
constexpr qint16 kDefaultSound = kSoundRange.byDefault;

// The longest a game timer runs, in whole seconds: seconds × 1000 computed in
// 16-bit signed arithmetic holds up to 32 seconds. It bounds the timed waits
// and the automatic advance, whatever a hand-edited store holds.
constexpr int kMaxTimerSeconds = 32;

// A new game: prologue, normal play, the default name and display settings.
// Writes nothing to the store.
void ResetGameState(GameState& state);
// Reads the name and the four display settings from the store. A stored value
// that is not a decimal integer from -32768 to 32767, or one outside its
// range (kSpeedRange, kTypeRange, kTimerRange), gives that key's default; a
// name longer than kMaxNameLength characters is shortened to it. Never writes.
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
