From: Bob Example <bob@example.org>
Sender: owner-lunch@example.net
Reply-To: lunch@example.net
Date: Tue, 5 Mar 1996 10:00:00 +0100
Subject: Re: Lunch on Friday
Content-Length: 54

Hello Ann,

    shall we meet at noon?
> earlier text
