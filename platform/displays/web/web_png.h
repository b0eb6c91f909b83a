#pragma once
// The page's screenshots: the screen as a PNG file the browser downloads.

// Offers the screen as it is now to the browser as a download (QZLABY000.png,
// then 001, ... for the visit); false when there is no screen.
bool OfferScreenshot();
