#pragma once
#include "core/frmSimples.h"
#include "admin/parametros/Parametros.h"

// Base of the parameter screens: a page control that each screen fills with its tabs, a "Salvar"
// button, and the reads and writes of the typed parameter table (ParametroStore).
class TfrmParametrosPai : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmParametrosPai(QWidget *parent = nullptr);

    QTabWidget *PGC;
    QPushButton *btnSalvar;
    ParametroStore Parametros;   // QRYParametros, SPIParametro, SPUParametro, SPDParametro

    int MontaQry(const QVariant &nmParametro, const QVariant &vlInteger);
    virtual void GravaParametro(const QString &nmParametro, const QString &dsParametro,
                                const QVariant &vlInteiro_a_Localizar, const QVariant &Valor_a_Gravar, TTipoParametro Tipo);
    virtual QVariant LeParametro(const QString &nmParametro, const QVariant &vlInteiro_a_Localizar,
                                 const QVariant &ValorDefault, TTipoParametro Tipo);
    void SalvaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                        const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData, bool vlBoolean,
                        const QVariant &vlMemo, const QVariant &vlIntegerFiltro = QVariant());
    void ExcluiParametro(int idParametro);
    void ExcluiParametro(const QString &nmParametro, const QString &dsParametro);

public slots:
    // The confirmation a screen's own save handler calls after writing.
    virtual void btnSalvarClick();

protected:
    void FormShow() override;
};
