select a.x, count(*) cnt from dbo.Firms a, Periods where a.ID = :ID -- c
 order by 1