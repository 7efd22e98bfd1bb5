#pragma once
#include <QDialog>
#include <QStringList>

#include <optional>

namespace zqx {
class RadioGroup;
}

namespace zqx::shell {

// " Font Size Compensation": how much larger printed insurance-form pages are
// drawn to make up for an enlarged desktop font. The caller stores the chosen
// index in "EMF Scale Factor" after OK (see ChooseFontScale).
class FontSizeDialog : public QDialog
{
    Q_OBJECT
public:
    // The operating-system version whose scale steps are offered. The desktops
    // of this platform scale in the four steps of the current generation,
    // which DefaultVersion stands for.
    struct Version
    {
        int major = 10;
        int minor = 0;
    };
    static constexpr Version DefaultVersion{10, 0};

    explicit FontSizeDialog(QWidget *parent = nullptr, Version version = DefaultVersion);

    // The choices for a version: 10.x "100%" to "175%"; 6.0 to 6.3 the three
    // named steps; any other the three plain steps.
    static QStringList ChoicesFor(Version version);
    // The factor of a choice: 1.0, 1.25, 1.5, 1.75; 1.0 outside that range.
    static double ScaleFactorFor(int index);

    // Rebuilds the choices and selects the stored "EMF Scale Factor" when it
    // is a whole number inside the list, else the first choice (done again
    // each time the dialog is shown).
    void RebuildChoices();

    QStringList choices() const;
    int itemIndex() const;
    void setItemIndex(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Version m_version;
    RadioGroup *m_choices = nullptr;
};

// The stored "EMF Scale Factor" (missing or not a whole number: nothing).
std::optional<int> ReadEmfScaleFactor();
// Stores the index as "EMF Scale Factor" (an integer). Raises as
// SetRegistryData does.
void SaveEmfScaleFactor(int index);

// Asks for the compensation; after OK stores the choice and returns its
// factor, after Cancel nothing.
std::optional<double> ChooseFontScale(QWidget *parent);

} // namespace zqx::shell
