#pragma once

// The import of outside documents into a consultation and their viewer,
// plugged into the care plan.
void registerDocumentImports();
