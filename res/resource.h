// Resource and command identifiers, shared by the resource script and the code.
#pragma once

// Icons: 2 is the application icon, 3 to 37 the grid pictures of the tray,
// 301 the 1 x 1 grid that also stands for "turned off".
#define IDI_APPLICATION_ICON 2
#define IDI_GRID_FIRST 3
#define IDI_GRID_LAST 37
#define IDI_TURNED_OFF 301

// Dialogs and their controls.
#define IDD_ABOUT 700
#define IDD_QUICKHELP 705
#define IDC_TASKBAR_GROUP 101
#define IDC_PAGER_GROUP 102
#define IDC_BOXES_GROUP 103
#define IDC_MOTION_GROUP 104
#define IDC_TITLES_GROUP 105
#define IDC_HELP_TEXT_1 106
#define IDC_HELP_TEXT_2 107

// Tray menu commands (WM_COMMAND identifiers).
#define CMD_HELP 500
#define CMD_ABOUT 501
#define CMD_QUIT 502
#define CMD_BACKGROUND_COLOR 503
#define CMD_BOX_COLOR 506
#define CMD_GRID_COLOR 507
#define CMD_OUTLINE_COLOR 510
#define CMD_WINDOW_TITLES 511
#define CMD_MOTION_SWITCHING 512
#define CMD_SENSITIVITY_SPEEDY 513
#define CMD_SENSITIVITY_FAST 514
#define CMD_SENSITIVITY_MEDIUM 515
#define CMD_SENSITIVITY_SLOW 516
#define CMD_SENSITIVITY_SLUGGISH 517
#define CMD_ROWS_1 518
#define CMD_ROWS_2 519
#define CMD_ROWS_3 520
#define CMD_COLUMNS_1 521
#define CMD_COLUMNS_2 522
#define CMD_COLUMNS_3 523
#define CMD_ACTIVE_BACKGROUND_COLOR 526
#define CMD_ACTIVE_GRIDLINE_COLOR 527
#define CMD_GRIDLINE_SOLID 528
#define CMD_GRIDLINE_DASHED 529
#define CMD_GRIDLINE_DOTTED 530
#define CMD_SWITCH_TO_ACTIVE 531
#define CMD_TURN_ON_OFF 532
#define CMD_WRAPPING 533
#define CMD_HOTKEYS 534
#define CMD_STICKY 535
