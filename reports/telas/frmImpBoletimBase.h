#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class TRadioGrupo;

// What the two management bulletin screens share: the bulletin choice, the three place lists (the branch
// structure the user sees, or the optical chain's regions, stores and units), the grouping and the
// variables every bulletin template reads.
class TfrmImpBoletimBase : public TfrmImpContratoPai {
    Q_OBJECT
public:
    TfrmImpBoletimBase(const QString &titulo, const QStringList &boletins, QWidget *parent = nullptr);

    TRadioGrupo *rgBoletim, *rggrupo = nullptr;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();

protected:
    bool otica() const;
    // The grouping choice, where the screen places it.
    void CriaAgrupamento();
    void MontaLocais();
    // "Periodo", "Regional", "FilialAdm", "Filial" and "Tipo" (the grouping's caption, in upper case when asked).
    void Variaveis(report::Report &r, const QString &periodo, bool tipoMaiusculo) const;
};
