-- The contracts of a branch in the order of their numbers: the attachments' report reads each branch's
-- contracts so, a batch at a time, from where the batch before ended.
create index if not exists ix_cntContrato_idFilial_cdContrato on cntContrato (idFilial, cdContrato);
