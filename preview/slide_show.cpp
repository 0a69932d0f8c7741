#include "app/form1.h"
#include "app/program.h"
#include "platform/auto_size_label.h"
#include "platform/drive_list_box.h"
#include "platform/file_caption.h"
#include "platform/file_list_box.h"
#include "platform/folder_reading.h"
#include "platform/image_control.h"
#include "platform/masked_edit.h"
#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "platform/units.h"
#include "platform/window_title.h"
#include "preview/fitting.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

namespace {

// Loads a picture file into a tile, fitted into the tile's cell and centred
// there, and brings the tile to the front. False when the file cannot be read;
// the tile then keeps its previous picture.
bool loadIntoTile(Form1& form, int t, const QString& fileName)
{
    platform::ImageControl* tile = form.ImageObj[t];
    // The picture's own size is fitted; its frame is the tile's, not the picture's.
    const auto fit = [&](QSize ownPixels) {
        return preview::FitPicture(platform::PixelsToTwipsX(ownPixels.width()),
                                   platform::PixelsToTwipsY(ownPixels.height()), form.TileWidth,
                                   form.TileHeight, form.TileCount, form.chkAnpassen->isChecked());
    };
    platform::PictureReader reader(fileName);
    // In a grid of several tiles a picture that is shown smaller is decoded
    // straight at that size, so a large photo never costs a full-size decode.
    // A single tile keeps the whole picture, which the zoom window shares.
    QSize decodeSize;
    if (form.TileCount > 1 && reader.ownSize().isValid()) {
        const preview::ShownSize shown = fit(reader.ownSize());
        if (shown.stretch) // at the screen's device pixels
            decodeSize = tile->pictureSizeFor({shown.width, shown.height}) *
                         tile->devicePixelRatioF();
    }
    const platform::LoadResult loaded = reader.read(decodeSize);
    if (!loaded.ok())
        return false;
    tile->setPicture(loaded.picture);
    const preview::ShownSize shown = fit(loaded.picture.ownSize());
    tile->setStretch(shown.stretch);
    // A picture shown at its own size keeps it, and the tile adds its frame around it.
    const QSizeF size = shown.stretch ? QSizeF(shown.width, shown.height)
                                      : tile->ownSizeTwips(loaded.picture.image().size());
    const QPointF at = preview::CentreInCell(t, form.TilesPerSide, form.TileWidth, form.TileHeight,
                                             size.width(), size.height());
    tile->moveTwips(at.x(), at.y(), size.width(), size.height());
    tile->bringToFront();
    return true;
}

void setBold(QLabel* label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize(); // keeps its top-left corner, as a self-sizing label does
}

// Captions tile t under it, in bold as the newest, when file names are shown.
void showCaption(Form1& form, int t, const QString& caption)
{
    platform::AutoSizeLabel* label = form.lbl[t];
    const platform::ImageControl* tile = form.ImageObj[t];
    platform::ShowFileCaption(label, caption);
    const QPointF at = preview::CaptionPosition(
        QRectF(tile->leftTwips(), tile->topTwips(), tile->widthTwips(), tile->heightTwips()),
        platform::PixelsToTwipsX(label->width()), platform::PixelsToTwipsY(label->height()),
        platform::GeometryTwips(&form).height());
    label->move(platform::TwipsToPixelsX(at.x()), platform::TwipsToPixelsY(at.y()));
    if (!form.chkUnterschrift->isChecked()) {
        label->hide();
        return;
    }
    label->raise();
    label->show();
    for (int i = 0; i < form.TileCount; ++i)
        setBold(form.lbl[i], false);
    setBold(label, true);
}

} // namespace

void Form1::cmdStart_Click()
{
    Module1& state = m_program.module1;
    if (File1->listCount() == 0) {
        platform::ShowMessage(QStringLiteral("No file in the list"), kProgramTitle);
        return;
    }
    GridFilledOnce = false;
    NextTile = 0;
    LeaveRequested = false;
    if (txtInterval->text().isEmpty())
        txtInterval->setText(QStringLiteral("0"));
    for (platform::ImageControl* tile : ImageObj)
        tile->setBorderStyle(chkBilderrahmen->isChecked() ? 1 : 0);
    state.TimeControlOn = chkZeitsteuerung->isChecked() ? 1 : 0;
    if (optEins->isChecked())
        TilesPerSide = 1;
    else if (optVier->isChecked())
        TilesPerSide = 2;
    else if (optSechzehn->isChecked())
        TilesPerSide = 4;
    else if (opt64->isChecked())
        TilesPerSide = 8;
    TileCount = TilesPerSide * TilesPerSide;
    Elemente(false);
    if (chkVollbild->isChecked())
        Vollbild();
    else
        Normalbild();
    const QRectF outer = platform::GeometryTwips(this);
    TileHeight = preview::CellLength(outer.height(), TilesPerSide);
    TileWidth = preview::CellLength(outer.width(), TilesPerSide);
    state.PicturePath = File1->path();
    if (!state.PicturePath.endsWith(QLatin1Char('/')))
        state.PicturePath += QLatin1Char('/');
    state.PictureDrive = Drive1->drive();
    // Picture files are opened by their bare names from here on; a folder
    // gone since it was listed must not leave them resolving elsewhere.
    if (!platform::SetCurrentFolder(state.PicturePath)) {
        platform::ShowMessage(
            QStringLiteral("Cannot open the folder \"%1\".")
                .arg(platform::ShownFileName(QDir::toNativeSeparators(state.PicturePath))));
        KeyEsc(27);
        return;
    }
    HideImages();
    Hidelbls();
    Timer1_Timer();
}

void Form1::Timer1_Timer()
{
    if (TimerBusy)
        return;
    TimerBusy = true;
    Module1& state = m_program.module1;
    // A list whose files all fail would otherwise show one failure box after
    // another for ever; after a whole round of failures the show stops.
    int failuresInARow = 0;
    bool loadNextNow = false;
    setCursor(Qt::WaitCursor);
    do {
        loadNextNow = false;
        QCoreApplication::processEvents();
        // Nothing to show once the list has lost its last file (deleted from
        // the action window, say); there is no name to load.
        if (LeaveRequested || File1->listCount() == 0)
            break;

        state.CurrentFileName = File1->list(File1->listIndex());
        const QString caption = TileCaption(File1->listIndex(), state.CurrentFileName);
        const QString shownCaption = platform::ShownFileName(caption);
        setWindowTitle(platform::LiteralWindowTitle(shownCaption + QStringLiteral(" - Laden")));
        const int t = NextTile;
        platform::ImageControl* tile = ImageObj[t];
        tile->hide();
        tile->setStretch(false);
        if (loadIntoTile(*this, t, state.CurrentFileName)) {
            failuresInARow = 0;
            state.TileState[t] = 1;
            setWindowTitle(platform::LiteralWindowTitle(shownCaption));
            showCaption(*this, t, caption);
            tile->show();
            QCoreApplication::processEvents();
            if (TileCount > 1)
                KopieSetzen(t);
            if (++NextTile >= TileCount) {
                NextTile = 0;
                GridFilledOnce = true;
            }
            loadNextNow = !GridFilledOnce;
        } else {
            ++failuresInARow;
            const QString failure = shownCaption + QStringLiteral(" - Laden - Fehler");
            setWindowTitle(platform::LiteralWindowTitle(failure));
            platform::ShowMessage(failure);
            loadNextNow = true;
        }

        const int count = File1->listCount();
        File1->setListIndex(File1->listIndex() == count - 1 ? 0 : File1->listIndex() + 1);
        if (failuresInARow > 0 && failuresInARow >= count) {
            KeyProc('s');
            break;
        }
        if (File1->listIndex() == 0 && (state.TimeControlOn == 1 || !GridFilledOnce) &&
            chkStoppen->isChecked() &&
            !platform::AskYesNo(QStringLiteral("All pictuers loaded. Continue from the beginning?"),
                                kProgramTitle)) {
            KeyProc('s');
            loadNextNow = false;
        }
    } while (loadNextNow && lblAngehalten->isHidden());
    unsetCursor();
    QCoreApplication::processEvents();
    ApplyTimeControl();
    TimerBusy = false;
}

void Form1::chkZeitsteuerung_Click()
{
    const bool shown = chkZeitsteuerung->isChecked();
    txtInterval->setVisible(shown);
    lblInterval->setVisible(shown);
    lblInterval2->setVisible(shown);
}
