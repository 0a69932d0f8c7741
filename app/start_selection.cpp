#include "app/start_selection.h"

#include "app/form1.h"
#include "platform/files/file_name.h"
#include "platform/files/file_pattern.h"
#include "platform/files/folder_reading.h"
#include "platform/widgets/file_list_box.h"

#include <QComboBox>
#include <optional>
#include <sys/stat.h>

namespace app {

namespace {

const QString kEveryFile = QStringLiteral("*.*");

bool Matches(const QString& pattern, const QString& fileName)
{
    const std::optional<platform::FilePattern> filter = platform::FilePattern::Parse(pattern);
    return filter && filter->matches(fileName);
}

// Where a start path leads: the folder to enter (empty: stay) and the
// bare name of the file to begin with (empty: the first file).
struct StartPlace
{
    QString folder;
    QString fileName;
};

StartPlace PlaceOf(const QString& path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(platform::FileNameBytes(path).constData(), &info) != 0)
        return {};
    if (S_ISDIR(info.st_mode))
        return {path, {}};
    if (!S_ISREG(info.st_mode))
        return {}; // a pipe, device or socket is never opened
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : path.left(slash);
    return {folder, path.mid(slash + 1)};
}

} // namespace

QString EnterStartPath(const QString& path)
{
    const StartPlace place = PlaceOf(path);
    if (place.folder.isEmpty() || !platform::SetCurrentFolder(place.folder))
        return {};
    return place.fileName;
}

QString StartFolder(const QString& path)
{
    const QString folder = PlaceOf(path).folder;
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

void SelectStartFile(Form1& form, const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    if (!Matches(form.cmbFileMuster->currentText(), fileName))
        form.cmbFileMuster->setEditText(kEveryFile);
    // The list takes the box's pattern now rather than when the window is
    // first activated, which would clear the selection made here.
    platform::FileListBox* files = form.File1;
    files->setPattern(form.cmbFileMuster->currentText());
    for (int i = 0; i < files->listCount(); ++i) {
        if (files->list(i) == fileName) {
            files->setListIndex(i);
            return;
        }
    }
}

} // namespace app
