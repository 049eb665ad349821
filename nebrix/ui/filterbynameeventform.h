#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSpacerItem>

// The event filter dialog's form, laid out in code: the event boxes over the
// time filters, and the button that applies them.
//
// - Upper half: 59 event check boxes in three columns (1, 3, 5 of gridLayout)
//   between two vertical lines, grouped by dashed separators; some share a
//   cell of gridLayout through a small grid of their own.
// - Lower half: frame_6 with the date-time interval (frame_Time1) and the
//   daily window (frame_Time2) at fixed places, each with its switch just left
//   of it. The six editors are added by the dialog.
// - setupUi runs one builder per group of controls, in the order the form is
//   made (its stacking and focus order); the focus chain runs through the
//   boxes in number order, then the two switches and the apply button.
// - Every text a user reads is set in retranslateUi.
class Ui_FilterByNameEvent
{
public:
    QGridLayout *gridLayout_2 = nullptr;
    QFrame *frame_2 = nullptr;
    QGridLayout *gridLayout_10 = nullptr;
    QLabel *label_32 = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QGridLayout *gridLayout_3 = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QGridLayout *gridLayout_6 = nullptr;
    QGridLayout *gridLayout_7 = nullptr;
    QGridLayout *gridLayout_8 = nullptr;
    QGridLayout *gridLayout_9 = nullptr;
    QCheckBox *checkFilter = nullptr;
    QCheckBox *checkFilter_2 = nullptr;
    QCheckBox *checkFilter_3 = nullptr;
    QCheckBox *checkFilter_4 = nullptr;
    QCheckBox *checkFilter_5 = nullptr;
    QCheckBox *checkFilter_6 = nullptr;
    QCheckBox *checkFilter_7 = nullptr;
    QCheckBox *checkFilter_8 = nullptr;
    QCheckBox *checkFilter_9 = nullptr;
    QCheckBox *checkFilter_10 = nullptr;
    QCheckBox *checkFilter_11 = nullptr;
    QCheckBox *checkFilter_12 = nullptr;
    QCheckBox *checkFilter_13 = nullptr;
    QCheckBox *checkFilter_14 = nullptr;
    QCheckBox *checkFilter_15 = nullptr;
    QCheckBox *checkFilter_16 = nullptr;
    QCheckBox *checkFilter_17 = nullptr;
    QCheckBox *checkFilter_18 = nullptr;
    QCheckBox *checkFilter_19 = nullptr;
    QCheckBox *checkFilter_20 = nullptr;
    QCheckBox *checkFilter_21 = nullptr;
    QCheckBox *checkFilter_22 = nullptr;
    QCheckBox *checkFilter_23 = nullptr;
    QCheckBox *checkFilter_24 = nullptr;
    QCheckBox *checkFilter_25 = nullptr;
    QCheckBox *checkFilter_26 = nullptr;
    QCheckBox *checkFilter_27 = nullptr;
    QCheckBox *checkFilter_28 = nullptr;
    QCheckBox *checkFilter_29 = nullptr;
    QCheckBox *checkFilter_30 = nullptr;
    QCheckBox *checkFilter_31 = nullptr;
    QCheckBox *checkFilter_32 = nullptr;
    QCheckBox *checkFilter_33 = nullptr;
    QCheckBox *checkFilter_34 = nullptr;
    QCheckBox *checkFilter_35 = nullptr;
    QCheckBox *checkFilter_36 = nullptr;
    QCheckBox *checkFilter_37 = nullptr;
    QCheckBox *checkFilter_38 = nullptr;
    QCheckBox *checkFilter_39 = nullptr;
    QCheckBox *checkFilter_40 = nullptr;
    QCheckBox *checkFilter_41 = nullptr;
    QCheckBox *checkFilter_42 = nullptr;
    QCheckBox *checkFilter_43 = nullptr;
    QCheckBox *checkFilter_44 = nullptr;
    QCheckBox *checkFilter_45 = nullptr;
    QCheckBox *checkFilter_46 = nullptr;
    QCheckBox *checkFilter_47 = nullptr;
    QCheckBox *checkFilter_48 = nullptr;
    QCheckBox *checkFilter_49 = nullptr;
    QCheckBox *checkFilter_50 = nullptr;
    QCheckBox *checkFilter_51 = nullptr;
    QCheckBox *checkFilter_52 = nullptr;
    QCheckBox *checkFilter_53 = nullptr;
    QCheckBox *checkFilter_54 = nullptr;
    QCheckBox *checkFilter_55 = nullptr;
    QCheckBox *checkFilter_56 = nullptr;
    QCheckBox *checkFilter_57 = nullptr;
    QCheckBox *checkFilter_58 = nullptr;
    QCheckBox *checkFilter_59 = nullptr;
    QFrame *line = nullptr;
    QFrame *line_2 = nullptr;
    QFrame *line_3 = nullptr;
    QFrame *line_4 = nullptr;
    QFrame *line_5 = nullptr;
    QFrame *line_6 = nullptr;
    QFrame *line_7 = nullptr;
    QFrame *line_8 = nullptr;
    QFrame *line_9 = nullptr;
    QFrame *line_10 = nullptr;
    QFrame *line_11 = nullptr;
    QFrame *line_12 = nullptr;
    QFrame *line_13 = nullptr;
    QFrame *line_14 = nullptr;
    QFrame *line_15 = nullptr;
    QFrame *line_16 = nullptr;
    QFrame *line_17 = nullptr;
    QFrame *line_18 = nullptr;
    QFrame *line_19 = nullptr;
    QFrame *line_20 = nullptr;
    QLabel *label_31 = nullptr;
    QFrame *frame_6 = nullptr;
    QCheckBox *checkBoxActivateDateTimeFilter = nullptr;
    QCheckBox *checkBoxActivateTimeFilter = nullptr;
    QFrame *frame_Time1 = nullptr;
    QLabel *label_29 = nullptr;
    QLabel *label_28 = nullptr;
    QFrame *frame_Time_Interval = nullptr;
    QFrame *frame_Time2 = nullptr;
    QLabel *label_33 = nullptr;
    QLabel *label = nullptr;
    QLabel *label_20 = nullptr;
    QLabel *label_21 = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *pushButtonRunFilter = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;

    void setupUi(QDialog *FilterByNameEvent);
    void retranslateUi(QDialog *FilterByNameEvent);

    // checkFilter, checkFilter_2, ... checkFilter_59.
    QList<QCheckBox *> eventCheckBoxes() const;

private:
    // frame_2 and its grid, in the dialog.
    void buildPanel(QDialog *FilterByNameEvent);
    // The title and the frame of the event boxes with what it holds.
    void buildEventPanel();
    void buildColumnLines();
    void buildSeparators();
    void buildEventCheckBoxes();
    // The title, frame_6 and the two switches, then each filter's frame.
    void buildTimeFilters();
    void buildDateTimeInterval();
    void buildDailyWindow();
    void buildApplyButton();
    void setTextFonts();
    void setTabChain();
};
