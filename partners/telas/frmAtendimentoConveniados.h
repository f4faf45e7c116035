#pragma once
// "Atendimento - Conveniados": the attendant adds specialities and cities from the filter tree and sees one
// card per partner in force, speciality and address.
#include "partners/telas/frmAtendimentoPAI.h"

class TfrmAtendimentoConveniados : public TfrmAtendimentoPAI {
    Q_OBJECT
public:
    explicit TfrmAtendimentoConveniados(QWidget *parent = nullptr);

    void MontaFiltros() override;
    void MontaLista() override;
};
