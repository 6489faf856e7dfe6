/*
 * Shows the store's scheduled jobs, one row each, or a single line when there are none.
 * ScheduledSection::refresh fetches the jobs and hands them to a KeyedColumn under their ids, with
 * one function that builds a row and one that updates it. A row derives what it shows in its own
 * refresh, from the job, the store and the scheduler's time; setJob and setExpanded change one
 * member and run it again. The send, remove and select clicks go to the store and change nothing
 * in the row, whose look follows at the next refresh.
 */
#include "panel/qt/ScheduledSection.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/CrowdedRow.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "panel/QuestionsFromStore.h"
#include "panel/TransferFromStore.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/TransferRow.h"
#include "platform/Scheduler.h"

namespace omx {

ScheduledRow::ScheduledRow(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                           ScheduledJob job, QWidget* parent)
    : QWidget(parent), context_(context), style_(style), job_(std::move(job)) {
    setObjectName(QStringLiteral("ScheduledRow"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 6);
    style_.setSpacing(column, 5);

    // Sits above the job's own lines and is filled only when the face asks for it.
    change_ = new ChangeCard(context_, style_);
    column->addWidget(change_);

    auto* head = new QHBoxLayout;
    style_.setSpacing(head, 6);
    to_ = new ElidedLabel(style_, FontSpec{13, FontWeight::medium}, Qt::ElideRight);
    // With an ignored width hint a long recipient cannot widen the row: the label takes what runs_
    // leaves over and shortens its text.
    to_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    runs_ = new TextLabel(style_, Tokens::mono, Tokens::muted);
    head->addWidget(to_, 1);
    head->addWidget(runs_);
    column->addLayout(head);

    // Shortened in the middle, so both ends of the text stay readable.
    files_ = new ElidedLabel(style_, FontSpec{12}, Qt::ElideMiddle);
    files_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(files_);
    summary_ = wrappedLabel(style_, FontSpec{12}, Tokens::muted);
    column->addWidget(summary_);

    auto* line = new CrowdedRow(style_, 6);
    status_ = new LimitedLabel(style_, Tokens::mono, 2, Tokens::muted);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sendNow_ = new AccentButton(style_, ScheduledText::sendNow);
    tips.attach(sendNow_, ScheduledText::sendNowTip, "");
    remove_ = new AccentButton(style_, ScheduledText::remove);
    tips.attach(remove_, ScheduledText::removeTip, ScheduledText::removeHelp);
    expand_ = new PressButton(style_);
    expand_->setObjectName(QStringLiteral("Expand"));
    expandIcon_ = new SymbolIcon(style_, Symbol::chevronDown, FontSpec{12}, Tokens::muted);
    expand_->addContent(expandIcon_);
    // The fixed width keeps the neighbouring buttons in place when the chevron changes direction.
    style_.setFixedWidth(expand_, 20);
    line->addText(status_);
    line->addSpacing(style_.px(4));
    line->addWidget(sendNow_);
    line->addWidget(remove_);
    line->addWidget(expand_);
    column->addLayout(line);

    details_ = new TransferDetails(style_);
    details_->setObjectName(QStringLiteral("ScheduledDetails"));
    column->addWidget(details_);

    // The handlers read job_ when clicked, so after setJob they act on the new job without being
    // connected again.
    connect(sendNow_, &QAbstractButton::clicked, this,
            [this] { FromStore::runJobNow(context_.store, job_); });
    connect(remove_, &QAbstractButton::clicked, this,
            [this] { FromStore::deleteJob(context_.store, job_); });
    connect(expand_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
    // Comes last because it writes to almost every widget built above.
    refresh();
}

// Leaves expanded_ alone, so an open row stays open when its job is updated.
void ScheduledRow::setJob(ScheduledJob job) {
    job_ = std::move(job);
    refresh();
}

void ScheduledRow::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    refresh();
}

// The one place that brings the widgets in line with the job. A value the face lacks hides its
// label and blanks it, so no text of an earlier job remains.
void ScheduledRow::refresh() {
    face_ = FromStore::scheduledRow(context_.store, job_, context_.scheduler.now());
    const ScheduledRowFace& f = face_;
    change_->setVisible(f.changeCard);
    // Called after setVisible on purpose, since set may hide the card again when it finds nothing
    // to show.
    if (f.changeCard) change_->set(f.live, f.who);
    to_->setPlainText(f.to);
    runs_->setVisible(f.runs.has_value());
    runs_->setPlainText(f.runs.value_or(""));
    files_->setVisible(f.files.has_value());
    files_->setPlainText(f.files.value_or(""));
    summary_->setVisible(f.summary.has_value());
    summary_->setPlainText(f.summary.value_or(""));
    status_->setPlainText(f.status);
    style_.setTextColor(status_, f.statusColor);
    sendNow_->setVisible(f.sendNow);
    expandIcon_->setSymbol(expanded_ ? Symbol::chevronUp : Symbol::chevronDown);
    const QString expandName = expanded_ ? QString::fromUtf8(RowText::hideDetails)
                                         : QString::fromUtf8(RowText::showDetails);
    expand_->setAccessibleName(expandName);
    expand_->setToolTip(expandName);
    details_->setVisible(expanded_);
    // Closed details are not kept up to date. Opening them goes through setExpanded, which runs
    // this method, so they are current when they appear.
    if (expanded_) details_->refresh(f.details, {});
    // Read as one: to whom, what, and where it stands.
    setAccessibleName(
        toQString(f.to + (f.files ? ", " + *f.files : std::string()) + ", " + f.status));
    // The selection is painted by the row itself and is no child widget, so a change of
    // face_.selected needs a repaint request.
    update();
}

// Uses the face of the last refresh and does not ask the store. Qt paints a parent before its
// children, so the tint lies behind the labels and buttons.
void ScheduledRow::paintEvent(QPaintEvent*) {
    if (!face_.selected) return;
    QPainter painter(this);
    paintRoundedBox(painter, style_, QRectF(rect()),
                    {.fill = Tokens::accent, .fillOpacity = 0.14, .radius = 6});
}

// A left press on one of the buttons is taken by that button and does not select the row. The base
// class is not called, so the event stays accepted and goes no further up, whichever mouse button
// it was.
void ScheduledRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FromStore::selectTransfer(context_.store, job_.id);
}

ScheduledSection::ScheduledSection(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                                   QWidget* parent)
    : QWidget(parent), context_(context), style_(style), tips_(tips) {
    setObjectName(QStringLiteral("ScheduledSection"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 4);
    emptyBox_ = new QWidget;
    auto* box = new QHBoxLayout(emptyBox_);
    style_.setMargins(box, 0, 4, 0, 0);
    empty_ = wrappedLabel(style_, FontSpec{12}, Tokens::muted, ScheduledText::empty);
    empty_->setObjectName(QStringLiteral("Empty"));
    box->addWidget(empty_);
    column->addWidget(emptyBox_);
    // Must exist before the refresh below, which syncs the rows into it.
    column_ = std::make_unique<KeyedColumn<ScheduledRow>>(column, 1);
    refresh();
}

ScheduledSection::~ScheduledSection() = default;

void ScheduledSection::refresh() {
    const auto jobs = FromStore::scheduledJobs(context_.store);
    emptyBox_->setVisible(jobs.empty());
    // The job id is the key, the same one that row() looks up, so ids must be unique within the
    // list.
    std::vector<std::pair<std::string, ScheduledJob>> items;
    items.reserve(jobs.size());
    for (const auto& job : jobs)
        items.emplace_back(job.id, job);
    // A row that is updated instead of rebuilt keeps its expanded state, because setJob does not
    // touch it.
    column_->sync<ScheduledJob>(
        items,
        [this](const ScheduledJob& job) { return new ScheduledRow(context_, style_, tips_, job); },
        [](ScheduledRow& row, const ScheduledJob& job) { row.setJob(job); });
}

ScheduledRow* ScheduledSection::row(const std::string& jobId) const {
    return column_->find(jobId);
}

}  // namespace omx
