From: ZoÃ« MÃ¼ller <zoe@example.de>
Sender: zoe@example.de
Subject: GrÃ¼ÃŸe aus KÃ¶ln æ—¥æœ¬èª
Date: Mon, 3 Jan 2005 10:00:00 +0100
Content-Length: 82

Liebe GrÃ¼ÃŸe aus KÃ¶ln!
æ—¥æœ¬èªã®ãƒ†ã‚­ã‚¹ãƒˆ (Japanese text)
> Zitat: schÃ¶n
From: ]0;window titleMallory <mallory@example.org>
Sender: mallory@example.org
Subject: [2J[H[5;31mThis tries to clear the screen[0m
Date: Tue, 4 Jan 2005 11:00:00 +0000
Content-Length: 161

Escape sequences show as glyphs:
[1;1Hmove the cursor home
(0lqqqk line drawing(B
c reset the terminal
Bell , backspace , shift out  and in , tab 	 here
From: Eight Bit <eight@example.org>
Sender: eight@example.org
Subject: Latin-1 été and C1 ›31m here
Date: Wed, 5 Jan 2005 12:00:00 +0000
Content-Length: 129

Latin-1 bytes that are no UTF-8: café, à la carte, üäö
A lone lead byte Ã( and a lone continuation ©
C1 controls … ›  and DEL 
