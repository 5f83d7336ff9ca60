/* String ids of the hub's string table; shared by the resource script and code. */
#ifndef NEXUS_RESOURCES_STRING_IDS_H
#define NEXUS_RESOURCES_STRING_IDS_H

#define IDS_MENU_TITLE 1
#define IDS_MENU_ABOUT 2
#define IDS_ABOUT_TITLE 3
#define IDS_ABOUT_TEXT 4
#define IDS_MENU_MAIN_SWITCH 5
#define IDS_BUTTON_OK 18
#define IDS_BUTTON_CANCEL 19
#define IDS_BUTTON_YES 20
#define IDS_BUTTON_NO 21
#define IDS_BUTTON_ABORT 22
#define IDS_BUTTON_RETRY 23
#define IDS_BUTTON_IGNORE 24
#define IDS_ERROR_TITLE 28
#define IDS_ERROR_NO_APPLICATION 29
#define IDS_ERROR_CANNOT_RUN 30
#define IDS_MENU_WEB_SITE 31

#endif
