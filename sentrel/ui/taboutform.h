#pragma once

#include <QDialog>

// About: the devices served, the maker, the version; closed by its system button.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
};
