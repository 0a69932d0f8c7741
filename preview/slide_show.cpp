#include "app/form1.h"
#include "app/module1.h"
#include "platform/files/folder_reading.h"
#include "platform/pictures/picture_loader.h"
#include "platform/units.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_caption.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/masked_edit.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/window_title.h"
#include "preview/decode_ahead.h"
#include "preview/fitting.h"
#include "preview/preview.h"
#include "preview/slide_show_engine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

namespace preview {
namespace {

// What tile t of the grid as it is now needs of a picture.
DecodeTarget targetOf(const Preview& preview, const Form1& form, int t)
{
    const SlideShowEngine& engine = preview.slideShow();
    return {engine.tileWidth(), engine.tileHeight(), engine.tileCount(),
            form.chkAnpassen->isChecked(), preview.ImageObj[t]->pictureScale()};
}

// Puts a loaded picture into a tile, fitted into the tile's cell and centred
// there, and brings the tile to the front.
void placeInTile(Preview& preview, int t, const platform::Picture& picture,
                 const DecodeTarget& target)
{
    platform::ImageControl* tile = preview.ImageObj[t];
    const SlideShowEngine& engine = preview.slideShow();
    preview.setTilePicture(t, picture, TileContent::Loaded);
    // The picture's own size is fitted; its frame is the tile's, not the picture's.
    const ShownSize shown = FitIntoCell(picture.ownSize(), target);
    tile->setStretch(shown.stretch);
    // A picture shown at its own size keeps it, and the tile adds its frame around it.
    const QSizeF size = shown.stretch ? QSizeF(shown.width, shown.height)
                                      : tile->ownSizeTwips(picture.image().size());
    const QPointF at = CentreInCell(t, engine.tilesPerSide(), engine.tileWidth(),
                                    engine.tileHeight(), size.width(), size.height());
    tile->moveTwips(at.x(), at.y(), size.width(), size.height());
    tile->bringToFront();
}

void setBold(QLabel* label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize(); // keeps its top-left corner, as a self-sizing label does
}

// Captions tile t under it, in bold as the newest, when file names are shown.
void showCaption(Preview& preview, const Form1& form, int t, const QString& caption)
{
    platform::AutoSizeLabel* label = preview.lbl[t];
    const platform::ImageControl* tile = preview.ImageObj[t];
    platform::ShowFileCaption(label, caption);
    const QPointF at = CaptionPosition(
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
    for (int i = 0; i < preview.slideShow().tileCount(); ++i)
        setBold(preview.lbl[i], false);
    setBold(label, true);
}

// The main window as the slide show sees it: its file list, its tiles and
// captions, its questions and its interval box.
class TileWindow final : public SlideShowWindow
{
public:
    TileWindow(Preview& preview, Form1& form, Module1& state)
        : m_preview(preview), m_form(form), m_state(state)
    {
    }

    int fileCount() const override { return m_form.File1->listCount(); }

    void decodeAhead(int t) override { decodeFromListPlace(t); }

    bool showPicture(int t) override
    {
        Form1& form = m_form;
        platform::FileListBox* files = form.File1;
        m_state.CurrentFileName = files->list(files->listIndex());
        const QString caption = TileCaption(files->listIndex(), m_state.CurrentFileName);
        const QString shownCaption = platform::ShownFileName(caption);
        form.setWindowTitle(
            platform::LiteralWindowTitle(shownCaption + QStringLiteral(" - Laden")));
        // Events run while the picture is decoded: new cells (the full-screen
        // toggle) want it decoded again for them, and leaving drops it with
        // the tile, its caption and the list's place untouched.
        DecodeTarget target;
        std::optional<platform::LoadResult> decoded;
        do {
            target = decodeFromListPlace(t);
            decoded = m_ahead.load(m_state.CurrentFileName, target);
        } while (decoded && !(targetOf(m_preview, form, t) == target));
        if (!decoded)
            return false;
        const platform::LoadResult& loaded = *decoded;
        platform::ImageControl* tile = m_preview.ImageObj[t];
        tile->hide();
        tile->setStretch(false);
        if (loaded.ok())
            placeInTile(m_preview, t, loaded.picture, target);
        // The files after this one are decoded while it is shown until the
        // next tick, in the memory of the picture the tile has just let go of.
        m_ahead.prefetch(filesFrom(files->listIndex() + 1, target), target);
        if (!loaded.ok()) {
            const QString failure = shownCaption + QStringLiteral(" - Laden - Fehler");
            form.setWindowTitle(platform::LiteralWindowTitle(failure));
            platform::ShowMessage(failure);
            return false;
        }
        form.setWindowTitle(platform::LiteralWindowTitle(shownCaption));
        showCaption(m_preview, form, t, caption);
        tile->show();
        QCoreApplication::processEvents();
        if (m_preview.slideShow().tileCount() > 1)
            m_preview.KopieSetzen(t);
        return true;
    }

    bool moveToNextFile() override
    {
        platform::FileListBox* files = m_form.File1;
        const int index = files->listIndex();
        files->setListIndex(index == files->listCount() - 1 ? 0 : index + 1);
        return files->listIndex() == 0;
    }

    bool continueAtFirstFile() override
    {
        // "pictuers" is spelt so on purpose: users know the question by it.
        return !m_form.chkStoppen->isChecked() ||
               platform::AskYesNo(
                   QStringLiteral("All pictuers loaded. Continue from the beginning?"),
                   kProgramTitle);
    }

    int intervalMilliseconds() override
    {
        bool capped = false;
        const int milliseconds = IntervalMilliseconds(m_form.txtInterval->text(), &capped);
        if (capped)
            m_form.txtInterval->setText(QStringLiteral("65"));
        return milliseconds;
    }

    void setBusy(bool busy) override
    {
        if (busy)
            m_form.setCursor(Qt::WaitCursor);
        else
            m_form.unsetCursor();
    }

    void forgetAhead() override { m_ahead.clear(); }

private:
    // Decodes the files from the list's place on for tile t; the target they
    // are decoded for.
    DecodeTarget decodeFromListPlace(int t)
    {
        const DecodeTarget target = targetOf(m_preview, m_form, t);
        m_ahead.prefetch(filesFrom(m_form.File1->listIndex(), target), target);
        return target;
    }

    // The files of the list from position `from` on, as many as are decoded ahead.
    QStringList filesFrom(int from, const DecodeTarget& target) const
    {
        const platform::FileListBox* files = m_form.File1;
        QStringList names;
        const int count = files->listCount();
        for (int k = 0; k < DecodeAhead::maxAhead(target) && count > 0; ++k)
            names.append(files->list((from + k) % count));
        return names;
    }

    Preview& m_preview;
    Form1& m_form;
    Module1& m_state;
    DecodeAhead m_ahead;
};

} // namespace

void Preview::createSlideShow()
{
    m_slideShow = new SlideShowEngine({m_state.TimeControlOn, m_state.SavedTimeControl},
                                      std::make_unique<TileWindow>(*this, m_form, m_state), this);
    connect(m_slideShow, &SlideShowEngine::pausedChanged, lblAngehalten, &QLabel::setVisible);
}

// The launch button's handler; the composition root connects the button.
void Preview::cmdStart_Click()
{
    Form1& form = m_form;
    if (form.File1->listCount() == 0) {
        platform::ShowMessage(QStringLiteral("No file in the list"), kProgramTitle);
        return;
    }
    int tilesPerSide = 0;
    if (form.optEins->isChecked())
        tilesPerSide = 1;
    else if (form.optVier->isChecked())
        tilesPerSide = 2;
    else if (form.optSechzehn->isChecked())
        tilesPerSide = 4;
    else if (form.opt64->isChecked())
        tilesPerSide = 8;
    m_slideShow->launch(tilesPerSide);
    if (form.txtInterval->text().isEmpty())
        form.txtInterval->setText(QStringLiteral("0"));
    for (platform::ImageControl* tile : ImageObj)
        tile->setBorderStyle(form.chkBilderrahmen->isChecked() ? 1 : 0);
    m_state.TimeControlOn = form.chkZeitsteuerung->isChecked() ? 1 : 0;
    Elemente(false);
    {
        // No tick may place pictures while the window manager resizes the window.
        const auto hold = m_slideShow->holdTicks();
        if (form.chkVollbild->isChecked())
            Vollbild();
        else
            Normalbild();
    }
    m_slideShow->setCells(platform::GeometryTwips(&form).size());
    m_state.PicturePath = form.File1->path();
    if (!m_state.PicturePath.endsWith(QLatin1Char('/')))
        m_state.PicturePath += QLatin1Char('/');
    m_state.PictureDrive = form.Drive1->drive();
    // Picture files are opened by their bare names from here on; a folder
    // gone since it was listed must not leave them resolving elsewhere.
    if (!platform::SetCurrentFolder(m_state.PicturePath)) {
        platform::ShowMessage(
            QStringLiteral("Cannot open the folder \"%1\".")
                .arg(platform::ShownFileName(QDir::toNativeSeparators(m_state.PicturePath))));
        KeyEsc(platform::kKeyEsc);
        return;
    }
    HideImages();
    Hidelbls();
    Timer1_Timer();
}

void Preview::endShow()
{
    m_slideShow->leave();
}

void Preview::Timer1_Timer()
{
    m_slideShow->tick();
}

} // namespace preview
