#pragma once

// Makes assistive technology see a plain widget that is a window of its own, as a form is, as a
// frame with its title, not as an unnamed pane of some other window. Call once the application
// object exists; later calls do nothing.
void InstallWindowAccessibility();
