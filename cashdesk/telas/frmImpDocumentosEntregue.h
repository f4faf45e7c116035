#pragma once
#include "core/frmSimples.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace report { class Report; }

// The report of documents handed over at the desk: filters by place, kind and user, delivery and adhesion
// dates; previewed from a template or written to a workbook.
class TfrmImpDocumentosEntregue : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpDocumentosEntregue(QWidget *parent = nullptr);

    QListWidget *clbEmpresa, *clbRegional, *clbFilialAdm, *clbFilial, *clbTipoDocumento, *clbUsuario;
    QCheckBox *chkEmpresa, *chkRegional, *chkFilialAdm, *chkFilial, *chkTipoDocumento, *chkUsuario;
    QLineEdit *EdtIni, *EdtFim, *edtIniAdesao, *edtFimAdesao;
    QPushButton *btnVisualizar, *btnExcel;

    // The ticked keys of each list, joined by ", ".
    QString idEmpresa, idRegional, idFilialAdm, idFilial, idUsuario, idTipoDoc;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;

private:
    void PreencheLista(QListWidget *lista, const QString &sql);
    void Refaz(int nivel);   // refills the lists below the one changed
    bool Valida(QDate &ini, QDate &fim, QDate &iniAdesao, QDate &fimAdesao);
    void Visualizar();
    void Excel();
};
