/*
 * Builds two section widgets without a parent, so the caller has to put them in a layout or delete
 * them itself.
 */
#include "administration/AdminSections.h"

#include "administration/AdminIcons.h"
#include "administration/templates/DocumentTemplateList.h"
#include "administration/appointmenttypes/AppointmentTypesAdminPage.h"
#include "frame/theme/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *appointmentTypesSection()
{
    return new AppointmentTypesAdminPage;
}

QWidget *documentTemplatesSection()
{
    return new DocumentTemplateList(1, documentTemplatePageSize);
}
