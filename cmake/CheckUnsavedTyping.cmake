# Fails when a file that builds a dialog or a form's "Annuler" does not
# declare its editor to the typing guard (unsavedtyping::declare), unless it
# is listed below with why it holds no typing of its own. A dialog added
# later without a declaration fails here.
#
#   cmake -DSOURCE_DIR=<checkout> -P cmake/CheckUnsavedTyping.cmake
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# File, then why it declares nothing.
set(holdsNoTyping
  "frame/ui/display/Confirmation.cpp" "the questions themselves"
  "frame/ui/controls/FileDropZone.cpp" "a file picker"
  "frame/ui/controls/LabeledTextField.cpp" "the date picker of a field, whose form declares itself"
  "patients/tracking/TrackingChartView.cpp" "a chart shown large"
  "consultations/careplan/CarePlanDocumentTile.cpp" "a document preview"
  "consultations/careplan/CarePlanPanel.cpp" "the care plan menus, whose editors declare themselves"
  "consultations/printing/DocumentDialog.cpp" "the print preview"
  "agenda/form/AppointmentFormDialog.cpp" "the dialog of AppointmentForm, which declares itself"
  "invoicing/InvoiceSurfaces.cpp" "the dialog and page of the invoice editors, which declare themselves"
  "invoicing/lists/InvoiceFilter.cpp" "a list filter, applied as it is chosen"
  "administration/AdminFilterParts.cpp" "a list filter, applied as it is chosen"
  "administration/appointmenttypes/AppointmentTypeFilterButton.cpp" "a list filter, applied as it is chosen")

set(exempt "")
list(LENGTH holdsNoTyping length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 2)
  list(GET holdsNoTyping ${i} file)
  list(APPEND exempt "${file}")
endforeach()

set(count 0)
foreach(folder frame patients consultations prescriptions agenda invoicing administration)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(READ "${file}" text)
    string(REGEX MATCH "CancelEntryButton\\(|public QDialog|QDialog\\(" builds "${text}")
    if(NOT builds)
      continue()
    endif()
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    if(shown STREQUAL "frame/ui/controls/CancelEntryButton.cpp" OR shown MATCHES "^frame/ui/display/UnsavedTyping")
      continue()
    endif()
    string(FIND "${text}" "unsavedtyping::" declares)
    list(FIND exempt "${shown}" listed)
    if(declares EQUAL -1 AND listed EQUAL -1)
      message(STATUS "${shown}: builds a dialog or an \"Annuler\" and declares no editor")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()

message(STATUS "editors that do not declare themselves: ${count}")
if(count GREATER 0)
  message(FATAL_ERROR "${count} file(s) build an editor that the typing guard does not know")
endif()
