From ann@example.org Mon Jun 12 10:00:00 1995
From: Ann Smith <ann@example.org>
Sender: ann@example.org
Reply-To: Ann Smith <ann.smith@example.org>
Subject: Lunch
Date: Mon, 12 Jun 1995 10:00:00 +0100
Content-Length: 31

Hi Bob,
Lunch at noon, ok?
Ann

From: Bob <bob@example.org>
Sender: bob@example.org
Subject: Re: Lunch
Date: Mon, 12 Jun 1995 11:00:00 +0100
Content-Length: 10

Fine.
Bob
