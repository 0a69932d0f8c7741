#include "app/form1.h"
#include "app/module1.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_caption.h"
#include "platform/widgets/file_list_box.h"
#include "platform/files/folder_reading.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/masked_edit.h"
#include "platform/widgets/message_box.h"
#include "platform/pictures/picture_loader.h"
#include "platform/units.h"
#include "platform/widgets/window_title.h"
#include "preview/decode_ahead.h"
#include "preview/fitting.h"
#include "preview/slide_show_engine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

namespace {

// What tile t of the grid as it is now needs of a picture.
preview::DecodeTarget targetOf(const Form1& form, int t)
{
    const preview::SlideShowEngine& engine = form.slideShow();
    return {engine.tileWidth(), engine.tileHeight(), engine.tileCount(),
            form.chkAnpassen->isChecked(), form.ImageObj[t]->pictureScale()};
}

// Puts a loaded picture into a tile, fitted into the tile's cell and centred
// there, and brings the tile to the front.
void placeInTile(Form1& form, int t, const platform::Picture& picture,
                 const preview::DecodeTarget& target)
{
    platform::ImageControl* tile = form.ImageObj[t];
    const preview::SlideShowEngine& engine = form.slideShow();
    tile->setPicture(picture);
    // The picture's own size is fitted; its frame is the tile's, not the picture's.
    const preview::ShownSize shown = preview::FitIntoCell(picture.ownSize(), target);
    tile->setStretch(shown.stretch);
    // A picture shown at its own size keeps it, and the tile adds its frame around it.
    const QSizeF size = shown.stretch ? QSizeF(shown.width, shown.height)
                                      : tile->ownSizeTwips(picture.image().size());
    const QPointF at = preview::CentreInCell(t, engine.tilesPerSide(), engine.tileWidth(),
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
    for (int i = 0; i < form.slideShow().tileCount(); ++i)
        setBold(form.lbl[i], false);
    setBold(label, true);
}

// The main window as the slide show sees it: its file list, its tiles and
// captions, its questions and its interval box.
class TileWindow final : public preview::SlideShowWindow
{
public:
    explicit TileWindow(Form1& form, Module1& state) : m_form(form), m_state(state) {}

    int fileCount() const override { return m_form.File1->listCount(); }

    bool showPicture(int t) override
    {
        Form1& form = m_form;
        platform::FileListBox* files = form.File1;
        m_state.CurrentFileName = files->list(files->listIndex());
        const QString caption = TileCaption(files->listIndex(), m_state.CurrentFileName);
        const QString shownCaption = platform::ShownFileName(caption);
        form.setWindowTitle(
            platform::LiteralWindowTitle(shownCaption + QStringLiteral(" - Laden")));
        platform::ImageControl* tile = form.ImageObj[t];
        tile->hide();
        tile->setStretch(false);
        const preview::DecodeTarget target = targetOf(form, t);
        m_ahead.prefetch(filesFrom(files->listIndex(), target), target);
        const platform::LoadResult loaded = m_ahead.load(m_state.CurrentFileName, target);
        if (loaded.ok())
            placeInTile(form, t, loaded.picture, target);
        // The files after this one are decoded while it is shown until the
        // next tick, in the memory of the picture the tile has just let go of.
        m_ahead.prefetch(filesFrom(files->listIndex() + 1, target), target);
        if (!loaded.ok()) {
            const QString failure = shownCaption + QStringLiteral(" - Laden - Fehler");
            form.setWindowTitle(platform::LiteralWindowTitle(failure));
            platform::ShowMessage(failure);
            return false;
        }
        m_state.TileState[t] = 1;
        form.setWindowTitle(platform::LiteralWindowTitle(shownCaption));
        showCaption(form, t, caption);
        tile->show();
        QCoreApplication::processEvents();
        if (form.slideShow().tileCount() > 1)
            form.KopieSetzen(t);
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
    // The files of the list from position `from` on, as many as are decoded ahead.
    QStringList filesFrom(int from, const preview::DecodeTarget& target) const
    {
        const platform::FileListBox* files = m_form.File1;
        QStringList names;
        const int count = files->listCount();
        for (int k = 0; k < preview::DecodeAhead::maxAhead(target) && count > 0; ++k)
            names.append(files->list((from + k) % count));
        return names;
    }

    Form1& m_form;
    Module1& m_state;
    preview::DecodeAhead m_ahead;
};

} // namespace

void Form1::createSlideShow()
{
    m_slideShow =
        new preview::SlideShowEngine(m_state, std::make_unique<TileWindow>(*this, m_state), this);
    connect(m_slideShow, &preview::SlideShowEngine::pausedChanged, lblAngehalten,
            &QLabel::setVisible);
}

void Form1::cmdStart_Click()
{
    if (File1->listCount() == 0) {
        platform::ShowMessage(QStringLiteral("No file in the list"), kProgramTitle);
        return;
    }
    int tilesPerSide = 0;
    if (optEins->isChecked())
        tilesPerSide = 1;
    else if (optVier->isChecked())
        tilesPerSide = 2;
    else if (optSechzehn->isChecked())
        tilesPerSide = 4;
    else if (opt64->isChecked())
        tilesPerSide = 8;
    m_slideShow->launch(tilesPerSide);
    if (txtInterval->text().isEmpty())
        txtInterval->setText(QStringLiteral("0"));
    for (platform::ImageControl* tile : ImageObj)
        tile->setBorderStyle(chkBilderrahmen->isChecked() ? 1 : 0);
    m_state.TimeControlOn = chkZeitsteuerung->isChecked() ? 1 : 0;
    Elemente(false);
    {
        // No tick may place pictures while the window manager resizes the window.
        const auto hold = m_slideShow->holdTicks();
        if (chkVollbild->isChecked())
            Vollbild();
        else
            Normalbild();
    }
    m_slideShow->setCells(platform::GeometryTwips(this).size());
    m_state.PicturePath = File1->path();
    if (!m_state.PicturePath.endsWith(QLatin1Char('/')))
        m_state.PicturePath += QLatin1Char('/');
    m_state.PictureDrive = Drive1->drive();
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

void Form1::Unload()
{
    // The slide show ends with its window; the help window may keep the
    // program running.
    m_slideShow->leave();
    close();
}

void Form1::Timer1_Timer()
{
    m_slideShow->tick();
}

void Form1::ApplyTimeControl()
{
    m_slideShow->applyTimeControl();
}

const preview::SlideShowEngine& Form1::slideShow() const
{
    return *m_slideShow;
}

preview::SlideShowEngine& Form1::slideShow()
{
    return *m_slideShow;
}

void Form1::chkZeitsteuerung_Click()
{
    const bool shown = chkZeitsteuerung->isChecked();
    txtInterval->setVisible(shown);
    lblInterval->setVisible(shown);
    lblInterval2->setVisible(shown);
}
