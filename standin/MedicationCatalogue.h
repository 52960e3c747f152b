#pragma once

#include <QList>
#include <QString>

namespace standin::catalogue {

// One drug of the stand-in's database: a name with its strength and form.
struct Drug
{
    int id = 0;
    QString denomination;
    QString pharmaceuticalForm;
    QString administrationRoutes;
    QString holder;
    QString family;      // posology family: "comprimé", "sirop", "inhalation"…
    int therapeuticClass = 0;
    QString usualPosology;
};

struct TherapeuticClass
{
    QString indications;
    QString contraIndications;
    QString warnings;
};

// About three hundred medications of a Moroccan practice, written by hand.
const QList<Drug> &drugs();
const TherapeuticClass &therapeuticClass(int index);
// The usual posologies of a form family.
QList<QString> familyPosologies(const QString &family);

} // namespace standin::catalogue
