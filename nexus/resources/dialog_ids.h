/* Ids of the hub's dialog templates and their controls; shared by the
   resource script and code. */
#ifndef NEXUS_RESOURCES_DIALOG_IDS_H
#define NEXUS_RESOURCES_DIALOG_IDS_H

#define IDD_MESSAGE_BOX 103
#define IDD_PROGRESS_BOX 104

#define IDC_BOX_TITLE 1000
#define IDC_BOX_TEXT 1001
#define IDC_BOX_PICTURE 1002
#define IDC_BOX_PROGRESS 1025
#define IDC_BOX_BUTTON1 1026
#define IDC_BOX_BUTTON2 1027
#define IDC_BOX_BUTTON3 1028
#define IDC_BOX_BUTTON4 1029
#define IDC_BOX_BUTTON5 1030

#endif
